/*
 * Asks the bridge for the window list on a serial queue and keeps the last answer as open paths
 * and front path. refresh starts a query, handle reads its result, and apply stores it and calls
 * onChange only when something differs. The bridge's two callbacks lead into refresh, and so does
 * the end of close.
 */
#include "model/FinderWatcher.h"

#include "model/Paths.h"
#include "platform/FileManagerBridge.h"
#include "platform/SerialQueue.h"

FinderWatcher::FinderWatcher(FileManagerBridge& bridge, SerialQueue& queue)
    : bridge_(bridge), queue_(queue), self_(std::make_shared<FinderWatcher*>(this)) {
    bridge_.onWindowsChanged = [this] { refresh(); };
    bridge_.onRunningChanged = [this] {
        refresh();
        if (onFileManagerChanged)
            onFileManagerChanged();
    };
}

FinderWatcher::~FinderWatcher() {
    // The callbacks capture this, so they must not outlast the watcher; the bridge has to be still
    // alive here.
    bridge_.onWindowsChanged = nullptr;
    bridge_.onRunningChanged = nullptr;
}

void FinderWatcher::refresh() {
    if (busy_)
        return;
    if (!bridge_.isRunning()) {
        apply({}, std::nullopt);
        return;
    }
    busy_ = true;
    // The query is made here and only run on the queue; the worker holds no direct pointer to the
    // watcher.
    queue_.run([query = bridge_.windowListQuery(),
                weak = std::weak_ptr(self_)]() -> SerialQueue::Continuation {
        const auto list = query();
        return [weak, list] {
            if (auto self = weak.lock())
                (*self)->handle(list.error, list.output);
        };
    });
}

void FinderWatcher::handle(const std::optional<int>& error, const QString& output) {
    // Cleared first, so that a refresh started from onChange is not dropped.
    busy_ = false;
    if (!error) {
        permissionDenied_ = false;
        // Windows that show no folder give empty lines: neither open nor front.
        const QStringList lines = output.split(QLatin1Char('\n'));
        // The first line belongs to the front window. split returns at least one string even for
        // empty output, so first() is valid.
        const QString first = normalizePath(lines.first());
        QStringList open;
        for (const QString& line : lines) {
            const QString path = normalizePath(line);
            if (!path.isEmpty() && !open.contains(path))
                open.append(path);
        }
        apply(open, first.isEmpty() ? std::nullopt : std::optional(first));
    } else if (*error == FileManagerBridge::notPermitted) {
        // After any other error nothing is touched: the last known paths and this flag stay.
        permissionDenied_ = true;
        apply({}, std::nullopt);
    }
}

void FinderWatcher::apply(const QStringList& open, const std::optional<QString>& front) {
    if (open == openPaths_ && front == frontPath_)
        return;
    openPaths_ = open;
    frontPath_ = front;
    if (onChange)
        onChange();
}

qint64 FinderWatcher::fileManagerPid() const {
    return bridge_.processId();
}

bool FinderWatcher::canClose() const {
    return bridge_.canClose();
}

void FinderWatcher::close(const QString& path) {
    if (!bridge_.canClose())
        return;
    queue_.run([query = bridge_.closeQuery(path),
                weak = std::weak_ptr(self_)]() -> SerialQueue::Continuation {
        query();
        return [weak] {
            if (auto self = weak.lock())
                (*self)->refresh();
        };
    });
}
