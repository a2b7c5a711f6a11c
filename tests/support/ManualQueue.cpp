#include "ManualQueue.h"

std::deque<SerialQueue::Continuation> ManualQueue::runWork() {
    std::deque<Continuation> done;
    while (!tasks_.empty()) {
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        if (auto c = task())
            done.push_back(std::move(c));
    }
    return done;
}

void ManualQueue::drain() {
    while (!tasks_.empty())
        for (auto& c : runWork())
            c();
}
