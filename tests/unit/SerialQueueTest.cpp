#include "ManualQueue.h"
#include "platform/linux/ThreadQueue.h"

#include <QCoreApplication>
#include <future>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Stopped = SerialQueue::Stopped;
using Continuation = SerialQueue::Continuation;

TEST(SerialQueueTest, CancelledWorkIsSkippedOrItsAnswerDropped) {
    ManualQueue queue;
    QStringList log;
    auto job = [&](const QString& name) {
        return queue.run([&log, name]() -> Continuation {
            log << "work " + name;
            return [&log, name] { log << "done " + name; };
        });
    };
    WorkRef before = job("before");
    WorkRef kept = job("kept");
    before->cancel();
    EXPECT_EQ(queue.pending(), 1);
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
        return [this](const Stopped& stopped) -> Continuation {
            started.set_value();
            while (!stopped())
                std::this_thread::yield();
            stoppedEarly = true;
            return [] { ADD_FAILURE() << "a cancelled job's answer is dropped"; };
        };
    }
};

TEST(SerialQueueTest, ARunningJobOnTheThreadQueueStopsWhenCancelled) {
    ThreadQueue queue("test.cancel");
    Spinner spinner;
    WorkRef running = queue.run(spinner.work());
    spinner.started.get_future().wait();
    running->cancel();
    bool next = false;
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
    QCoreApplication::processEvents();
}

} // namespace
