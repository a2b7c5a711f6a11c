#include "platform/SerialQueue.h"

WorkRef SerialQueue::run(std::function<Continuation(const Stopped&)> work) {
    auto job = std::make_shared<Job>(std::move(work));
    enqueue(job);
    return job;
}

WorkRef SerialQueue::run(std::function<Continuation()> work) {
    return run([work = std::move(work)](const Stopped&) { return work(); });
}

SerialQueue::Continuation SerialQueue::Job::perform(const Stopped& halted) {
    if (cancelled_)
        return {};
    Continuation done = work_([this, &halted] { return cancelled_ || (halted && halted()); });
    // The work's inputs are let go here, on the queue, not with the last handle.
    work_ = nullptr;
    if (!done || cancelled_)
        return {};
    return [self = shared_from_this(), done = std::move(done)] {
        if (!self->cancelled_)
            done();
    };
}
