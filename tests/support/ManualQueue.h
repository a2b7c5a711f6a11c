#pragma once

#include "platform/SerialQueue.h"

#include <deque>

// A serial queue that runs its work, and then the continuation, when the test drains it.
class ManualQueue : public SerialQueue {
public:
    void run(std::function<Continuation()> work) override { tasks_.push_back(std::move(work)); }
    // Runs the background part only; the continuations are returned in order.
    std::deque<Continuation> runWork();
    // Runs everything queued, continuations included.
    void drain();
    int pending() const { return int(tasks_.size()); }

private:
    std::deque<std::function<Continuation()>> tasks_;
};
