/*
 * Runs callbacks after a delay or at an interval, each on a QTimer of its own, and tells the time.
 * The clock's pending set and the work refer to each other: start() puts the work in, and
 * cancelling it or firing a one-shot takes it out. Repeating work stays in the set until it is
 * cancelled.
 */
#include "platform/linux/QtClock.h"

#include <QDateTime>
#include <QTimer>
#include <cmath>

class QtWork : public Work, public std::enable_shared_from_this<QtWork> {
public:
    QtWork(QtClock& clock, bool repeating, std::function<void()> fn)
        : clock_(&clock), repeating_(repeating), fn_(std::move(fn)) {}

    void cancel() override {
        if (cancelled_)
            return;
        cancelled_ = true;
        timer_.stop();
        release();
    }
    bool isCancelled() const override { return cancelled_; }

    void fire() {
        if (cancelled_)
            return;
        // Keep ourselves alive while the callback runs; it may cancel us.
        auto self = shared_from_this();
        // A one-shot is marked done and leaves the set before its callback runs, so a cancel()
        // from inside the callback finds nothing left to do.
        if (!repeating_) {
            cancelled_ = true;
            release();
        }
        fn_();
    }

    void release() { clock_->pending_.erase(shared_from_this()); }

    QTimer timer_;

private:
    QtClock* clock_;
    bool repeating_;
    bool cancelled_ = false;
    std::function<void()> fn_;
};

QtClock::QtClock() {
    elapsed_.start();
}

QtClock::~QtClock() {
    // Work can outlive the set through a handle held elsewhere; with its timer stopped it cannot
    // fire after the clock has gone.
    for (const auto& w : pending_)
        w->timer_.stop();
}

double QtClock::now() const {
    return double(elapsed_.nsecsElapsed()) / 1e9;
}

QDateTime QtClock::wallNow() const {
    return QDateTime::currentDateTime();
}

WorkRef QtClock::after(double seconds, std::function<void()> fn) {
    return start(seconds, 0, false, std::move(fn));
}

WorkRef QtClock::every(double interval, double tolerance, std::function<void()> fn) {
    return start(interval, tolerance, true, std::move(fn));
}

WorkRef QtClock::start(double seconds, double tolerance, bool repeating, std::function<void()> fn) {
    auto work = std::make_shared<QtWork>(*this, repeating, std::move(fn));
    pending_.insert(work);
    QTimer& t = work->timer_;
    t.setSingleShot(!repeating);
    // A coarse timer lets the system batch wake-ups when the caller allows some slack.
    t.setTimerType(tolerance > 0 ? Qt::CoarseTimer : Qt::PreciseTimer);
    // The raw pointer is deliberate: the work owns the timer, so a shared pointer held by the
    // connection would keep both alive forever.
    QObject::connect(&t, &QTimer::timeout, [w = work.get()] { w->fire(); });
    // Seconds become whole milliseconds: 0.25 gives 250, while 0.0004 and negative delays give 0,
    // which fires on the next pass of the event loop.
    t.start(int(std::lround(std::max(0.0, seconds) * 1000)));
    return work;
}
