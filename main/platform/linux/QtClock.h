#pragma once

#include "platform/Clock.h"

#include <QElapsedTimer>
#include <set>

class QtWork;

// The real clock: QTimer on the main thread's event loop.
class QtClock : public Clock {
public:
    QtClock();
    ~QtClock() override;
    double now() const override;
    QDateTime wallNow() const override;
    WorkRef after(double seconds, std::function<void()> fn) override;
    WorkRef every(double interval, double tolerance, std::function<void()> fn) override;

private:
    friend class QtWork;
    WorkRef start(double seconds, double tolerance, bool repeating, std::function<void()> fn);
    QElapsedTimer elapsed_;
    // Pending work is owned here so that fire-and-forget work outlives its handle.
    std::set<std::shared_ptr<QtWork>> pending_;
};
