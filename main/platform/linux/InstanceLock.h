#pragma once

#include <QString>
#include <optional>

// An exclusive lock on a file, held for as long as the object lives, so that only one process
// runs the dock on the user's files even when there is no session bus to tell them apart. The
// holder writes its process id into the file.
class InstanceLock {
public:
    // In $XDG_RUNTIME_DIR; without it, beside the defaults file.
    static QString standardPath();

    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this object holds the lock. Also true when the file cannot be made at all: a
    // missing lock must not keep the user from their dock.
    bool held() const { return held_; }
    // The process id written by the holder, when another process holds the lock.
    std::optional<qint64> holder() const { return holder_; }
    // Why the file could not be used, when it could not; empty otherwise.
    QString error() const { return error_; }

private:
    int fd_ = -1;
    bool held_ = false;
    std::optional<qint64> holder_;
    QString error_;
};
