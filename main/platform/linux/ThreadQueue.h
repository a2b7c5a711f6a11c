#pragma once

#include "platform/SerialQueue.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The real serial queue: one thread, tasks in order, continuations posted to the main
// thread's event loop. Going away drops the work not yet started and tells the work under
// way to stop, then waits for it.
class ThreadQueue : public SerialQueue {
public:
    explicit ThreadQueue(QString label);
    ~ThreadQueue() override;
    const QString& label() const { return label_; }

private:
    void enqueue(std::shared_ptr<Job> job) override;
    void loop();
    QString label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> tasks_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};
