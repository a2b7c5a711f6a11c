#pragma once

#include <QString>
#include <functional>
#include <optional>

// The desktop's file manager as the Finder watcher sees it: whether it runs, the list of its
// open windows, closing windows, and a hint that the list changed.
class FileManagerBridge {
public:
    // What one query of the window list gives: one POSIX path per window (folders end in
    // "/"; an empty line for a window that shows no file-system folder), front window first.
    struct WindowList {
        std::optional<int> error;
        QString output;
    };
    // The error of a query the user has not allowed.
    static constexpr int notPermitted = -1743;
    // Any other failure: no answer in time, no such object, a broken connection.
    static constexpr int failed = -1;

    virtual ~FileManagerBridge() = default;

    // Main thread, without waiting: what the bridge last learned. Never starts the file
    // manager.
    virtual bool isRunning() const = 0;
    // Main thread, without waiting. The file manager's process (to tell whether it is
    // frontmost); 0 when none.
    virtual qint64 processId() const = 0;
    // Main thread. A self-contained query, run on a background queue; it holds copies only,
    // so it may outlive the bridge.
    virtual std::function<WindowList()> windowListQuery() const = 0;
    virtual bool canClose() const = 0;
    // Background queue. Closes every window showing the folder; only when canClose().
    virtual std::function<void()> closeQuery(const QString& path) const = 0;

    // Called on the main thread when the file manager announces a change of its windows.
    std::function<void()> onWindowsChanged;
    // Called on the main thread once the bridge knows whether the file manager runs, and
    // whenever it starts or stops since.
    std::function<void()> onRunningChanged;
};
