#pragma once

#include "platform/SerialQueue.h"

#include <deque>

// A serial queue that runs its work, and then the continuation, when the test drains it.
// Cancelled work is skipped as on the real queue.
class ManualQueue : public SerialQueue {
public:
    // Runs the background part only; the continuations are returned in order.
    std::deque<Continuation> runWork();
    // Runs everything queued, continuations included.
    void drain();
    // Work queued and not cancelled.
    int pending() const;

private:
    void enqueue(std::shared_ptr<Job> job) override { tasks_.push_back(std::move(job)); }
    std::deque<std::shared_ptr<Job>> tasks_;
};
