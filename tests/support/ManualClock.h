#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <vector>

// A clock that only moves when the test advances it; due work runs in time order.
class ManualClock : public Clock {
public:
    double now() const override { return now_; }
    // Moves on with now(); starts at noon UTC on 1 June 2026.
    QDateTime wallNow() const override { return wallStart_.addMSecs(qint64((now_ - 1000) * 1000)); }
    WorkRef after(double seconds, std::function<void()> fn) override;
    WorkRef every(double interval, double tolerance, std::function<void()> fn) override;

    // Moves time forward, running every work item that falls due on the way.
    void advance(double seconds);
    // Runs work that is due now (posted work included).
    void runDue() { advance(0); }
    // Sets the time of day without moving now(), as when the system's time is set.
    void setWallNow(const QDateTime& at) {
        wallStart_ = at.addMSecs(-qint64((now_ - 1000) * 1000));
    }
    // Number of work items still waiting.
    int pendingCount() const;

private:
    struct Item;
    WorkRef schedule(double due, double interval, std::function<void()> fn);
    double now_ = 1000;
    QDateTime wallStart_ = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    long sequence_ = 0;
    std::vector<std::shared_ptr<Item>> items_;
};
