#pragma once

#include <QString>
#include <chrono>
#include <functional>

// A FIFO at a path for the length of a test, and a watchdog for code that must not wait on
// one: such a test fails instead of hanging.
class Fifo {
public:
    explicit Fifo(QString path);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool made() const { return made_; }
    const QString& path() const { return path_; }
    // Runs `read` on a thread. When it has not returned within `limit`, writers come and go on
    // the FIFO until it does, which frees a reader waiting in open() or read(). True when
    // `read` returned by itself.
    bool returnsUnaided(const std::function<void()>& read,
                        std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

private:
    QString path_;
    bool made_ = false;
};
