#pragma once

#include "platform/Clock.h"

#include <vector>

// A clock that only moves when the test advances it; due work runs in time order.
class ManualClock : public Clock {
public:
    double now() const override { return now_; }
    WorkRef after(double seconds, std::function<void()> fn) override;
    WorkRef every(double interval, double tolerance, std::function<void()> fn) override;

    // Moves time forward, running every work item that falls due on the way.
    void advance(double seconds);
    // Runs work that is due now (posted work included).
    void runDue() { advance(0); }
    // Number of work items still waiting.
    int pendingCount() const;

private:
    struct Item;
    WorkRef schedule(double due, double interval, std::function<void()> fn);
    double now_ = 1000;
    long sequence_ = 0;
    std::vector<std::shared_ptr<Item>> items_;
};
