#pragma once

#include "platform/FileManagerBridge.h"

#include <QStringList>

// A file manager whose answers the test sets; it records what it was asked.
class FakeFileManager : public FileManagerBridge {
public:
    bool running = true;
    qint64 pid = 4242;
    bool closable = true;
    // What a query gives when it runs (not when it is made).
    WindowList answer;
    mutable int queries = 0;
    mutable QStringList closed;

    bool isRunning() const override { return running; }
    qint64 processId() const override { return running ? pid : 0; }
    std::function<WindowList()> windowListQuery() const override;
    bool canClose() const override { return closable; }
    std::function<void()> closeQuery(const QString& path) const override;

    // Starts or stops the file manager and announces it, as the bus does.
    void setRunning(bool on);
};
