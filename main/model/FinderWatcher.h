#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class FileManagerBridge;
class SerialQueue;

// Learns which folders the file manager's windows show, asking it on a background queue
// whenever the owner wants a refresh. At most one query runs at a time; requests made
// meanwhile are dropped, not queued.
class FinderWatcher {
public:
    // The queue is the one labelled "com.mervane.edgeshelf.finder".
    FinderWatcher(FileManagerBridge& bridge, SerialQueue& queue);
    ~FinderWatcher();
    FinderWatcher(const FinderWatcher&) = delete;
    FinderWatcher& operator=(const FinderWatcher&) = delete;

    void refresh();
    // Closes every window on the folder, then refreshes. Nothing when !canClose().
    void close(const QString& path);
    bool canClose() const;
    // The file manager's process id, 0 when it does not run: it is the frontmost application
    // when this is the active window's process.
    qint64 fileManagerPid() const;

    bool busy() const { return busy_; }
    // Normalised paths of the windows' folders, front first, without duplicates.
    const QStringList& openPaths() const { return openPaths_; }
    const std::optional<QString>& frontPath() const { return frontPath_; }
    // The last query was refused because the user has not allowed it.
    bool permissionDenied() const { return permissionDenied_; }

    // Called on the main thread after openPaths or frontPath changed.
    std::function<void()> onChange;
    // Called on the main thread when the file manager started or stopped (its process id
    // changed), after the watcher has begun refreshing.
    std::function<void()> onFileManagerChanged;

private:
    void handle(const std::optional<int>& error, const QString& output);
    void apply(const QStringList& open, const std::optional<QString>& front);

    FileManagerBridge& bridge_;
    SerialQueue& queue_;
    bool busy_ = false;
    QStringList openPaths_;
    std::optional<QString> frontPath_;
    bool permissionDenied_ = false;
    // Work handed to the queue reaches the watcher only through this, so late results
    // are dropped once the watcher is gone.
    std::shared_ptr<FinderWatcher*> self_;
};
