#pragma once

#include "platform/FileManagerBridge.h"

#include <QStringList>

// A file manager whose answers the test sets; it records what it was asked.
class FakeFileManager : public FileManagerBridge {
public:
    bool running = true;
    bool closable = true;
    // What a query gives when it runs (not when it is made).
    WindowList answer;
    mutable int queries = 0;
    mutable QStringList closed;

    bool isRunning() const override { return running; }
    std::function<WindowList()> windowListQuery() const override;
    bool canClose() const override { return closable; }
    std::function<void()> closeQuery(const QString& path) const override;
};
