#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class Defaults;
class SerialQueue;

// The persistent, ordered list of kept items: file-system paths with bookmarks,
// separators ("separator:" + UUID) and group entries ("group:" + id).
class FolderStore {
public:
    struct Folder {
        QString path;
        std::optional<QByteArray> bookmark;
        bool operator==(const Folder&) const = default;
    };

    static inline const QString key = QStringLiteral("keptFolders");

    // Bookmarks are resolved on `resolver`: following a moved item can mean a search.
    FolderStore(Defaults& defaults, Clock& clock, SerialQueue& resolver);
    ~FolderStore();
    FolderStore(const FolderStore&) = delete;
    FolderStore& operator=(const FolderStore&) = delete;

    // Reads the stored list again (after the defaults file was edited).
    void load();

    const std::vector<Folder>& folders() const { return folders_; }
    QStringList paths() const;
    // Paths that are neither separators nor group entries.
    QStringList itemPaths() const;

    void append(const QStringList& paths);
    void place(const QStringList& paths, int index, bool indexIgnoresExisting);
    void replace(const QString& path, const QStringList& paths);
    // Puts `entry` where `target` was and takes `moved` out of the list, in one save: a tile
    // dropped on another makes a group of the two.
    void gather(const QString& target, const QString& moved, const QString& entry);
    void addSeparator(const std::optional<QString>& after);
    void remove(const QString& path);
    // Puts an entry taken out a moment ago back at `index`, as it was stored (its bookmark
    // too); nothing when its path is kept again meanwhile.
    void restore(int index, const Folder& folder);
    // Re-resolves bookmarks in the background to follow moved items; unforced at most every
    // 10 s. One pass spends at most `resolveBudget` seconds; the next one goes on from there.
    void refreshPaths(bool force);
    static constexpr double resolveBudget = 2;

    static bool isSeparator(const QString& path);

    // Called after every save.
    std::function<void()> onChange;
    // Removing a group entry deletes its group; the owner wires this to the group store.
    std::function<void(const QString& groupID)> deleteGroup;

private:
    struct Resolution;
    void save();
    void resolved(const std::vector<Resolution>& results, int reached, int total);

    Defaults& defaults_;
    Clock& clock_;
    SerialQueue& resolver_;
    std::vector<Folder> folders_;
    // Stored entries without a usable path: written back as they were.
    QVariantList unknown_;
    // Per bookmark whose search found nothing: where it looked, as of then.
    std::map<QByteArray, QByteArray> misses_;
    std::optional<double> lastResolve_;
    bool resolving_ = false;
    bool resolveAgain_ = false;
    int resumeAt_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
