#pragma once

#include "platform/DefaultsFile.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NotificationCenter;
class QFileSystemWatcher;
class SerialQueue;

// The user defaults of the application domain: property-list values with registered
// defaults and the platform's typed readers. With a file, every change is written on the
// disk queue (atomically, coalesced) and a change made by another process is read back,
// merged under our own unsaved changes and announced. A file that cannot be read is set
// aside, never written over.
class Defaults {
public:
    // Posted on the notification centre after any change, ours or another process's.
    static inline const QString didChange = QStringLiteral("NSUserDefaultsDidChangeNotification");
    // Posted after values were read back from the file (a hand edit, another process).
    static inline const QString didReload =
        QStringLiteral("com.mervane.edgeshelf.defaultsReloaded");

    explicit Defaults(NotificationCenter* notes = nullptr);
    // `writer` replaces the atomic file write (tests use failing devices).
    Defaults(const QString& filePath, NotificationCenter* notes, SerialQueue& disk,
             DefaultsFile::Writer writer = {});
    ~Defaults();
    Defaults(const Defaults&) = delete;
    Defaults& operator=(const Defaults&) = delete;

    // $XDG_CONFIG_HOME/com.mervane.edgeshelf/defaults.plist
    static QString standardPath();

    void registerDefaults(const QVariantMap& values);

    // The stored value, else the registered one, else invalid.
    QVariant object(const QString& key) const;
    bool boolForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    qlonglong integerForKey(const QString& key) const;
    std::optional<QString> stringForKey(const QString& key) const;
    std::optional<QByteArray> dataForKey(const QString& key) const;
    std::optional<QVariantList> arrayForKey(const QString& key) const;
    std::optional<QVariantMap> dictionaryForKey(const QString& key) const;

    void set(const QString& key, const QVariant& value);
    void removeObject(const QString& key);

    // Changes made while a batch lives are saved and announced once, when the outermost
    // batch ends: one edit that touches several keys is one write.
    class Batch {
    public:
        explicit Batch(Defaults& defaults);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Defaults& defaults_;
    };

    // The file was there at start (even when it could not be read): the program ran before.
    bool fileExisted() const { return fileExisted_; }
    // Receives, once each, what went wrong with the file: a broken file set aside, the first
    // failed save of a run of failures. Problems from before it was set arrive at once.
    void setProblemHandler(std::function<void(const QString&)> handler);
    // Gives the handler a problem with a stored value (a store that cannot use it).
    void report(const QString& problem);

private:
    void changed();
    void save();
    void saved(const DefaultsFile::Save& result);
    void takeFromDisk(const QByteArray& bytes, const QVariantMap& disk);
    void checkDisk();

    QVariantMap values_;
    QVariantMap registered_;
    NotificationCenter* notes_;
    // What the file held when we last read or wrote it.
    QVariantMap base_;
    QByteArray baseBytes_;
    bool fileExisted_ = false;
    bool saving_ = false;
    bool savePending_ = false;
    int batches_ = 0;
    bool batchChanged_ = false;
    bool failing_ = false;
    std::vector<QString> unreported_;
    std::function<void(const QString&)> onProblem_;
    SerialQueue* disk_ = nullptr;
    std::shared_ptr<DefaultsFile> file_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
