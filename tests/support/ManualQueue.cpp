/*
 * Runs queued jobs on the calling thread, in two stages that a test can separate: `runWork`
 * performs the jobs, and `drain` also calls their continuations.
 */
#include "ManualQueue.h"

#include <algorithm>

std::deque<SerialQueue::Continuation> ManualQueue::runWork() {
    std::deque<Continuation> done;
    while (!tasks_.empty()) {
        auto job = std::move(tasks_.front());
        tasks_.pop_front();
        if (auto c = job->perform({}))
            done.push_back(std::move(c));
    }
    return done;
}

void ManualQueue::drain() {
    // Loops because a continuation may queue more work.
    while (!tasks_.empty())
        for (auto& c : runWork())
            c();
}

int ManualQueue::pending() const {
    return int(std::count_if(tasks_.begin(), tasks_.end(),
                             [](const auto& job) { return !job->isCancelled(); }));
}
