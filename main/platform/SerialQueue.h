#pragma once

#include "platform/Work.h"

#include <atomic>
#include <functional>

// A labelled background queue. Work runs there on copies of its inputs and returns the
// continuation that hands its result to the main thread.
//
// `run` returns a handle that cancels the work from the main thread: work not yet started is
// skipped, work under way sees its `stopped` answer true and may return early, and the
// continuation of cancelled work never runs, even when it was already posted. So work that a
// newer request supersedes is cancelled, and its owner cancels what is left when it goes.
class SerialQueue {
public:
    using Continuation = std::function<void()>;
    // Asked by long work on the queue now and then: true once the work was cancelled or the
    // queue is shutting down.
    using Stopped = std::function<bool()>;

    virtual ~SerialQueue() = default;
    WorkRef run(std::function<Continuation(const Stopped& stopped)> work);
    // For work too short to need stopping.
    WorkRef run(std::function<Continuation()> work);

protected:
    // One piece of queued work and its cancellation flag, read on both threads.
    class Job : public Work, public std::enable_shared_from_this<Job> {
    public:
        explicit Job(std::function<Continuation(const Stopped&)> work) : work_(std::move(work)) {}
        void cancel() override { cancelled_ = true; }
        bool isCancelled() const override { return cancelled_; }
        // Runs the work on the queue unless it was cancelled; `halted` adds the queue's own
        // reason to stop. The continuation returned does nothing once the job is cancelled.
        Continuation perform(const Stopped& halted);

    private:
        std::function<Continuation(const Stopped&)> work_;
        std::atomic<bool> cancelled_ = false;
    };
    virtual void enqueue(std::shared_ptr<Job> job) = 0;
};
