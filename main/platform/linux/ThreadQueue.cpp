#include "platform/linux/ThreadQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <pthread.h>

ThreadQueue::ThreadQueue(QString label) : label_(std::move(label)), thread_([this] { loop(); }) {}

ThreadQueue::~ThreadQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        tasks_.clear();
    }
    wake_.notify_one();
    thread_.join();
}

void ThreadQueue::enqueue(std::shared_ptr<Job> job) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadQueue::loop() {
    // The thread goes by the queue's last name ("index", "search"), so that tools listing
    // threads tell them apart (at most 15 bytes).
    pthread_setname_np(pthread_self(), label_.section('.', -1).left(15).toUtf8().constData());
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_)
                return;
            job = std::move(tasks_.front());
            tasks_.pop_front();
        }
        Continuation done = job->perform([this] { return bool(stopping_); });
        // Work that was told to stop for the shutdown may have answered with half a result.
        if (done && !stopping_ && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done),
                                      Qt::QueuedConnection);
    }
}
