#pragma once

#include "platform/SerialQueue.h"

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

// The real serial queue: one thread, started with the first task (a queue never used costs
// no thread), tasks in order, continuations posted to the main thread's event loop. Going away
// drops the work not yet started and tells the work under way to stop, then waits for it, but only
// for `stopWait`: work stuck in the kernel (a read from a hung mount or a pipe) is left to its
// thread, which ends when it returns.
class ThreadQueue : public SerialQueue {
public:
    static constexpr std::chrono::milliseconds stopWait{1000};
    // An idle queue's thread gets the processor and the disk only when nothing else wants
    // them: for work nobody waits for (a cache written, tags looked for). A thread cannot
    // take its priority back, so the queue keeps it for good.
    enum class Priority { normal, idle };

    explicit ThreadQueue(QString label, Priority priority = Priority::normal);
    ~ThreadQueue() override;
    const QString& label() const;

private:
    struct State;
    void enqueue(std::shared_ptr<Job> job) override;
    static void loop(const std::shared_ptr<State>& state);
    // Shared with the thread, which may outlive the queue.
    std::shared_ptr<State> state_;
    std::once_flag started_;
    std::thread thread_;
};
