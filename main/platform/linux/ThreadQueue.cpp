#include "platform/linux/ThreadQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <condition_variable>
#include <deque>
#include <linux/ioprio.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
void lowerToIdle() {
    const sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
    // The C library has no wrapper; with the id 0 it applies to the calling thread alone.
    syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, 0, IOPRIO_PRIO_VALUE(IOPRIO_CLASS_IDLE, 0));
}
} // namespace

struct ThreadQueue::State {
    State(QString label, Priority priority) : label(std::move(label)), priority(priority) {}
    const QString label;
    const Priority priority;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::shared_ptr<Job>> tasks;
    std::atomic<bool> stopping = false;
    bool done = false;
};

ThreadQueue::ThreadQueue(QString label, Priority priority)
    : state_(std::make_shared<State>(std::move(label), priority)) {}

ThreadQueue::~ThreadQueue() {
    if (!thread_.joinable())
        return;
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    state_->tasks.clear();
    state_->wake.notify_one();
    // Quitting never hangs on a thread that cannot be woken; what it still holds is its own.
    if (state_->finished.wait_for(lock, stopWait, [this] { return state_->done; })) {
        lock.unlock();
        thread_.join();
    } else {
        lock.unlock();
        thread_.detach();
    }
}

const QString& ThreadQueue::label() const {
    return state_->label;
}

void ThreadQueue::enqueue(std::shared_ptr<Job> job) {
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(job));
    }
    std::call_once(started_, [this] { thread_ = std::thread([state = state_] { loop(state); }); });
    state_->wake.notify_one();
}

void ThreadQueue::loop(const std::shared_ptr<State>& state) {
    // The thread goes by the queue's last name ("index", "search"), so that tools listing
    // threads tell them apart (at most 15 bytes).
    pthread_setname_np(pthread_self(), state->label.section('.', -1).left(15).toUtf8().constData());
    if (state->priority == Priority::idle)
        lowerToIdle();
    const auto stopped = [&state] { return bool(state->stopping); };
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&state] { return state->stopping || !state->tasks.empty(); });
            if (state->stopping) {
                state->done = true;
                state->finished.notify_one();
                return;
            }
            job = std::move(state->tasks.front());
            state->tasks.pop_front();
        }
        Continuation done = job->perform(stopped);
        // Work that was told to stop for the shutdown may have answered with half a result.
        if (done && !state->stopping && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done),
                                      Qt::QueuedConnection);
    }
}
