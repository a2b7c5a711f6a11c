/*
 * Checks the contract of the serial queues: work runs one job at a time, and the continuation it
 * returns delivers the answer unless the job was cancelled. ManualQueue moves only when told,
 * which lets a test cancel at an exact moment. ThreadQueue does the work on a thread of its own,
 * and its answers arrive through the caller's event loop, so those tests pump events while they
 * wait.
 */
#include "ManualQueue.h"
#include "platform/linux/ThreadQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using Stopped = SerialQueue::Stopped;
using Continuation = SerialQueue::Continuation;

TEST(SerialQueueTest, CancelledWorkIsSkippedOrItsAnswerDropped) {
    ManualQueue queue;
    QStringList log;
    auto job = [&](const QString& name) {
        // The name is captured by value because the work runs after job() has returned; log lives
        // as long as the test.
        return queue.run([&log, name]() -> Continuation {
            log << "work " + name;
            return [&log, name] { log << "done " + name; };
        });
    };
    WorkRef before = job("before");
    WorkRef kept = job("kept");
    before->cancel();
    EXPECT_EQ(queue.pending(), 1);
    // Runs the work of "kept" but holds back its answer. Cancelling before that answer is called
    // must make the call do nothing, so "done kept" is missing from the log.
    auto done = queue.runWork();
    WorkRef after = job("after");
    kept->cancel();
    for (auto& d : done)
        d();
    queue.drain();
    EXPECT_EQ(log, QStringList({"work kept", "work after", "done after"}));
}

TEST(SerialQueueTest, WorkSeesItsCancellationWhileItRuns) {
    ManualQueue queue;
    WorkRef handle;
    std::vector<bool> seen;
    // The work reaches its own handle by reference. That holds because ManualQueue does not start
    // it before drain(), when the handle has been assigned.
    handle = queue.run([&](const Stopped& stopped) -> Continuation {
        seen.push_back(stopped());
        handle->cancel();
        seen.push_back(stopped());
        return [] { ADD_FAILURE() << "a cancelled job's answer is dropped"; };
    });
    queue.drain();
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// Work that runs until told to stop, saying when it started.
struct Spinner {
    std::promise<void> started;
    std::atomic<bool> stoppedEarly = false;
    std::function<Continuation(const Stopped&)> work() {
        // The work uses the Spinner itself, so the Spinner must outlive the job. A promise can be
        // set only once, so one Spinner serves one run.
        return [this](const Stopped& stopped) -> Continuation {
            started.set_value();
            while (!stopped())
                std::this_thread::yield();
            stoppedEarly = true;
            return [] { ADD_FAILURE() << "a cancelled job's answer is dropped"; };
        };
    }
};

// The process's threads going by `name`.
int threadsNamed(const QString& name) {
    int n = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The kernel ends the name with a newline, hence the trim. A thread that ends after the
        // listing fails to open and is not counted. Queue "test.lazy" shows up as "lazy".
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name.toUtf8())
            ++n;
    }
    return n;
}

TEST(SerialQueueTest, AThreadQueueStartsItsThreadWithItsFirstTask) {
    {
        ThreadQueue unused("test.unused");
        EXPECT_EQ(threadsNamed(QStringLiteral("unused")), 0);
    }
    ThreadQueue queue("test.lazy");
    EXPECT_EQ(threadsNamed(QStringLiteral("lazy")), 0);
    bool done = false;
    // Two tasks, yet one thread is expected below. The returned handles are dropped, which does
    // not cancel the work.
    for (int i = 0; i < 2; ++i)
        queue.run([&done]() -> Continuation { return [&done] { done = true; }; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(threadsNamed(QStringLiteral("lazy")), 1);
}

TEST(SerialQueueTest, ARunningJobOnTheThreadQueueStopsWhenCancelled) {
    ThreadQueue queue("test.cancel");
    Spinner spinner;
    WorkRef running = queue.run(spinner.work());
    // Waiting for the start makes sure that a running job is cancelled, not one still in the
    // queue.
    spinner.started.get_future().wait();
    running->cancel();
    bool next = false;
    // Jobs run one after another, so the answer to this one proves that the spinner has returned
    // and stoppedEarly is final.
    queue.run([&next]() -> Continuation { return [&next] { next = true; }; });
    while (!next)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(spinner.stoppedEarly);
}

TEST(SerialQueueTest, AThreadQueueGoingAwayStopsItsRunningJob) {
    Spinner spinner;
    {
        ThreadQueue queue("test.quit");
        queue.run(spinner.work());
        queue.run([]() -> Continuation {
            ADD_FAILURE() << "work not started is dropped";
            return {};
        });
        spinner.started.get_future().wait();
    }
    EXPECT_TRUE(spinner.stoppedEarly);
    // Gives an answer that was wrongly posted the chance to run and fail the test.
    QCoreApplication::processEvents();
}

TEST(SerialQueueTest, AThreadQueueGoingAwayDoesNotWaitForWorkStuckInTheKernel) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::promise<void> started;
    auto queue = std::make_unique<ThreadQueue>("test.stuck");
    // A read no stop request can interrupt, as from a FIFO or a hung mount.
    queue->run([&started, fd = pipe[0]]() -> Continuation {
        started.set_value();
        char c;
        [[maybe_unused]] const ssize_t n = ::read(fd, &c, 1);
        return {};
    });
    started.get_future().wait();
    // Should the queue wait for it, the read is answered long after the queue's bound, so
    // that the test fails rather than hangs.
    std::promise<void> gone;
    std::atomic<bool> released = false;
    // Waits up to ten seconds for the queue to be gone. If reset() hangs on the blocked read, the
    // byte written here frees it and released records the failure.
    std::thread watchdog([&released, fd = pipe[1], gone = gone.get_future()] {
        if (gone.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            released = true;
            [[maybe_unused]] const ssize_t n = ::write(fd, "x", 1);
        }
    });
    queue.reset();
    gone.set_value();
    // Joined before released is read, so that its value is final.
    watchdog.join();
    EXPECT_FALSE(released) << "the queue waited for its stuck thread";
    // The thread let go ends once its read returns.
    EXPECT_EQ(::write(pipe[1], "x", 1), 1);
    ::close(pipe[1]);
}

} // namespace
