#pragma once

#include <atomic>
#include <functional>
#include <thread>

// The second thread a query runs on, started with the first query and kept from one query to
// the next: its share of the work runs while the search queue's thread does the rest, without
// a thread started (and its memory mapped) for every query. One piece of work at a time, handed
// over by one thread. Between queries it sleeps in the kernel and costs nothing.
class QueryHelper {
public:
    QueryHelper();
    ~QueryHelper();
    QueryHelper(const QueryHelper&) = delete;
    QueryHelper& operator=(const QueryHelper&) = delete;

    // Starts `work` on the helper thread; every start is followed by a wait().
    void start(std::function<void()> work);
    // Returns once the work started last is done.
    void wait();

private:
    enum State : int { idle, working, stopping };
    void loop();

    std::function<void()> work_;
    std::atomic<int> state_ = idle;
    std::thread thread_;
};
