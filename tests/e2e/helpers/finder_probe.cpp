// Runs the program's file-manager watcher against the session bus and prints what it knows:
//
//   finder_probe           one refresh, one line, exit
//   finder_probe --watch   a line after the first refresh and after every change
//
// Each line: "front=<path> denied=<0|1> open=<path>|<path>..." (front empty when absent).

#include "model/FinderWatcher.h"
#include "platform/linux/DBusFileManager.h"
#include "platform/linux/ThreadQueue.h"

#include <QCoreApplication>
#include <cstdio>
#include <utility>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool watch = app.arguments().contains(QStringLiteral("--watch"));
    DBusFileManager files;
    ThreadQueue queue(QStringLiteral("com.mervane.edgeshelf.finder"));
    FinderWatcher watcher(files, queue);
    const auto print = [&watcher] {
        std::printf("front=%s denied=%d open=%s\n", qPrintable(watcher.frontPath().value_or("")),
                    int(watcher.permissionDenied()),
                    qPrintable(watcher.openPaths().join(QLatin1Char('|'))));
        std::fflush(stdout);
    };
    bool started = false;
    watcher.onChange = [&] {
        if (watch && started)
            print();
    };
    // The watcher refreshes by itself once the bridge knows whether the file manager runs.
    bool refreshed = false;
    watcher.onFileManagerChanged = [&] {
        if (std::exchange(refreshed, true))
            return;
        // The queue is serial and hands results back in order, so this follows the refresh.
        queue.run([&]() -> SerialQueue::Continuation {
            return [&] {
                started = true;
                print();
                if (!watch)
                    app.quit();
            };
        });
    };
    return app.exec();
}
