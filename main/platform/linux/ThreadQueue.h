#pragma once

#include "platform/SerialQueue.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The real serial queue: one thread, tasks in order, continuations posted to the main
// thread's event loop.
class ThreadQueue : public SerialQueue {
public:
    explicit ThreadQueue(QString label);
    ~ThreadQueue() override;
    void run(std::function<Continuation()> work) override;
    const QString& label() const { return label_; }

private:
    void loop();
    QString label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<Continuation()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};
