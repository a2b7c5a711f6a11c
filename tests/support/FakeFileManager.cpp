#include "FakeFileManager.h"

// The closure reads `answer` through `this` when it runs, so the fake must outlive the functions
// made here and in `closeQuery`.
std::function<FileManagerBridge::WindowList()> FakeFileManager::windowListQuery() const {
    return [this] {
        ++queries;
        return answer;
    };
}

std::function<void()> FakeFileManager::closeQuery(const QString& path) const {
    return [this, path] { closed.append(path); };
}

void FakeFileManager::setRunning(bool on) {
    running = on;
    if (onRunningChanged)
        onRunningChanged();
}
