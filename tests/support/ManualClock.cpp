/*
 * Simulates time with a list of work items. `after` and `every` add to it through `schedule`, and
 * `advance` steps from one due time to the next, running callbacks on the calling thread.
 */
#include "ManualClock.h"

#include <algorithm>

struct ManualClock::Item : Work {
    double due = 0;
    double interval = 0; // 0: runs once
    long sequence = 0;
    bool cancelled = false;
    std::function<void()> fn;
    void cancel() override { cancelled = true; }
    bool isCancelled() const override { return cancelled; }
};

WorkRef ManualClock::after(double seconds, std::function<void()> fn) {
    return schedule(now_ + std::max(0.0, seconds), 0, std::move(fn));
}

WorkRef ManualClock::every(double interval, double, std::function<void()> fn) {
    return schedule(now_ + interval, interval, std::move(fn));
}

WorkRef ManualClock::schedule(double due, double interval, std::function<void()> fn) {
    auto item = std::make_shared<Item>();
    item->due = due;
    item->interval = interval;
    item->sequence = sequence_++;
    item->fn = std::move(fn);
    items_.push_back(item);
    return item;
}

void ManualClock::advance(double seconds) {
    const double end = now_ + seconds;
    for (;;) {
        // Searched afresh each round, since a callback may add or cancel work. Equal due times run
        // in the order of their sequence numbers.
        std::erase_if(items_, [](const auto& i) { return i->cancelled; });
        auto next =
            std::min_element(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
                return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
            });
        // A tiny slack absorbs floating-point sums such as 0.1 + 0.2.
        if (next == items_.end() || (*next)->due > end + 1e-9)
            break;
        auto item = *next;
        now_ = std::max(now_, item->due);
        // Rescheduled before the callback, so a callback that cancels its own handle stops the
        // repeats. With an interval of 10 set at 1000, advancing by 25 runs it at 1010 and 1020
        // and leaves it due at 1030.
        if (item->interval > 0) {
            item->due += item->interval;
            item->sequence = sequence_++;
        } else {
            item->cancelled = true;
        }
        item->fn();
    }
    // A callback may itself have advanced the clock past `end`; time must not go back.
    now_ = std::max(now_, end);
}

int ManualClock::pendingCount() const {
    return int(
        std::count_if(items_.begin(), items_.end(), [](const auto& i) { return !i->cancelled; }));
}
