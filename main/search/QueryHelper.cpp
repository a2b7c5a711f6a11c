/*
 * Hands one closure at a time to a lazily started thread through a single atomic state: start()
 * sets working, loop() returns it to idle, the destructor sets stopping.
 */
#include "search/QueryHelper.h"

#include <pthread.h>

QueryHelper::QueryHelper() = default;

QueryHelper::~QueryHelper() {
    if (!thread_.joinable())
        return;
    // Work under way finishes first: it would otherwise mark the helper idle over the stop.
    wait();
    state_.store(stopping, std::memory_order_release);
    state_.notify_all();
    thread_.join();
}

void QueryHelper::start(std::function<void()> work) {
    work_ = std::move(work);
    // Publishes work_, a plain member, to loop(), which reads it only after an acquire load.
    state_.store(working, std::memory_order_release);
    if (!thread_.joinable())
        thread_ = std::thread([this] { loop(); });
    state_.notify_all();
}

void QueryHelper::wait() {
    for (int s; (s = state_.load(std::memory_order_acquire)) == working;)
        state_.wait(s, std::memory_order_acquire);
}

void QueryHelper::loop() {
    pthread_setname_np(pthread_self(), "search helper");
    for (;;) {
        state_.wait(idle, std::memory_order_acquire);
        if (state_.load(std::memory_order_acquire) == stopping)
            return;
        work_();
        // Cleared before idle is stored: after that the caller may already be assigning the next
        // work_.
        work_ = nullptr;
        state_.store(idle, std::memory_order_release);
        state_.notify_all();
    }
}
