#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Clock;
class Defaults;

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

    FolderStore(Defaults& defaults, Clock& clock);

    const std::vector<Folder>& folders() const { return folders_; }
    QStringList paths() const;
    // Paths that are neither separators nor group entries.
    QStringList itemPaths() const;

    void append(const QStringList& paths);
    void place(const QStringList& paths, int index, bool indexIgnoresExisting);
    void replace(const QString& path, const QStringList& paths);
    void addSeparator(const std::optional<QString>& after);
    void remove(const QString& path);
    // Re-resolves bookmarks to follow moved items; unforced at most every 10 s.
    void refreshPaths(bool force);

    static bool isSeparator(const QString& path);

    // Called after every save.
    std::function<void()> onChange;
    // Removing a group entry deletes its group; the owner wires this to the group store.
    std::function<void(const QString& groupID)> deleteGroup;

private:
    void save();
    Defaults& defaults_;
    Clock& clock_;
    std::vector<Folder> folders_;
    std::optional<double> lastResolve_;
};
