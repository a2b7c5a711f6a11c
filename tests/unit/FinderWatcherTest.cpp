/*
 * Checks the object that keeps track of the folders open in the file manager's windows. refresh()
 * puts a query on the queue; its text output is parsed into the front path and the open paths when
 * the continuation runs, and onChange fires if these differ from before. The fake file manager
 * supplies the answers and counts the queries, while the manual queue decides when work and
 * continuations run. This makes the busy time between asking and handling the answer visible to
 * the tests.
 */
#include "model/FinderWatcher.h"
#include "FakeFileManager.h"
#include "ManualQueue.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using WindowList = FileManagerBridge::WindowList;

// The watcher is declared after the file manager and the queue it is built from, so it is
// destroyed before them.
struct FinderWatcherTest : testing::Test {
    FakeFileManager files;
    ManualQueue queue;
    FinderWatcher watcher{files, queue};
    int changes = 0;

    FinderWatcherTest() {
        watcher.onChange = [this] { ++changes; };
    }

    // One complete refresh that the file manager answers with `list`.
    void refreshWith(const WindowList& list) {
        files.answer = list;
        watcher.refresh();
        queue.drain();
    }
    // No error code in the first field means success; the second field is the output to parse.
    void refreshWith(const QString& output) { refreshWith(WindowList{std::nullopt, output}); }
};

struct OutputCase {
    const char* output;
    std::optional<QString> front;
    QStringList open;
};

TEST_F(FinderWatcherTest, OutputGivesFrontAndDistinctOpenPathsInWindowOrder) {
    // One line stands for one window, the front window first, and an empty line for a window
    // without a folder. Trailing slashes go, except for the root, and a path open twice stays at
    // its first place: Documents, Desktop, Documents gives Documents, Desktop.
    const OutputCase cases[] = {
        {"/Users/a/Documents/\n/Users/a/Desktop/\n/Users/a/Documents/\n",
         QString("/Users/a/Documents"),
         {"/Users/a/Documents", "/Users/a/Desktop"}},
        // The front window shows no folder.
        {"\n/Users/a/Desktop/\n", std::nullopt, {"/Users/a/Desktop"}},
        {"/a/\n\n/b/\n\n", QString("/a"), {"/a", "/b"}},
        {"/\n", QString("/"), {"/"}},
        {"/a/file.txt", QString("/a/file.txt"), {"/a/file.txt"}},
        {"", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        refreshWith(QString(c.output));
        EXPECT_EQ(watcher.frontPath(), c.front);
        EXPECT_EQ(watcher.openPaths(), c.open);
        EXPECT_FALSE(watcher.busy());
    }
}

TEST_F(FinderWatcherTest, OnChangeOnlyWhenTheStateChanges) {
    refreshWith("");
    EXPECT_EQ(changes, 0) << "nothing was open before";
    refreshWith("/a/\n/b/\n");
    EXPECT_EQ(changes, 1);
    // Without their trailing slashes these are the same two paths, so the comparison must be made
    // after normalizing.
    refreshWith("/a\n/b\n");
    EXPECT_EQ(changes, 1) << "same paths, same front";
    refreshWith("/b/\n/a/\n");
    EXPECT_EQ(changes, 2) << "another front window";
    // The open paths are still /b and /a in that order. Only the front path becomes absent, and
    // that alone counts as a change.
    refreshWith("\n/b/\n/a/\n");
    EXPECT_EQ(changes, 3) << "the front window left its folder";
    refreshWith("");
    EXPECT_EQ(changes, 4);
}

TEST_F(FinderWatcherTest, RefreshWhileBusyIsDroppedNotQueued) {
    files.answer = {std::nullopt, "/a/\n"};
    watcher.refresh();
    EXPECT_TRUE(watcher.busy());
    watcher.refresh();
    watcher.refresh();
    // Three calls have left one piece of work, because the first one marked the watcher as busy.
    EXPECT_EQ(queue.pending(), 1);
    // This runs the background part and hands back the continuations, so the test can look at the
    // state between the two steps.
    auto continuations = queue.runWork();
    EXPECT_TRUE(watcher.busy()) << "busy until the result is handled on the main thread";
    watcher.refresh();
    EXPECT_EQ(queue.pending(), 0);
    for (auto& c : continuations)
        c();
    EXPECT_FALSE(watcher.busy());
    EXPECT_EQ(files.queries, 1);
    watcher.refresh();
    EXPECT_EQ(queue.pending(), 1);
}

TEST_F(FinderWatcherTest, RefusalEmptiesTheStateUntilTheNextSuccess) {
    refreshWith("/a/\n");
    refreshWith(WindowList{FileManagerBridge::notPermitted, {}});
    EXPECT_TRUE(watcher.permissionDenied());
    EXPECT_TRUE(watcher.openPaths().isEmpty());
    EXPECT_EQ(watcher.frontPath(), std::nullopt);
    // One change for /a appearing and one for the refusal that emptied the list.
    EXPECT_EQ(changes, 2);

    refreshWith(WindowList{FileManagerBridge::failed, {}});
    EXPECT_TRUE(watcher.permissionDenied()) << "another error changes nothing";

    refreshWith("/b/\n");
    EXPECT_FALSE(watcher.permissionDenied());
    EXPECT_EQ(watcher.frontPath(), QString("/b"));
    // The failed query in between has not counted, since it left both the paths and the permission
    // flag alone.
    EXPECT_EQ(changes, 3);
}

TEST_F(FinderWatcherTest, OtherErrorsKeepTheLastKnownState) {
    refreshWith("/a/\n/b/\n");
    // Output that comes along with an error is not parsed, so /ignored must not turn up among the
    // paths.
    for (int error : {FileManagerBridge::failed, -1712, 1}) {
        refreshWith(WindowList{error, "/ignored/\n"});
        EXPECT_EQ(watcher.openPaths(), (QStringList{"/a", "/b"}));
        EXPECT_EQ(watcher.frontPath(), QString("/a"));
        EXPECT_FALSE(watcher.permissionDenied());
        EXPECT_FALSE(watcher.busy());
    }
    EXPECT_EQ(changes, 1);
}

TEST_F(FinderWatcherTest, FileManagerNotRunningEmptiesWithoutAskingOrTouchingPermission) {
    // Refused, allowed and refused again: the watcher starts the next step with an empty list and
    // the permission flag set.
    refreshWith(WindowList{FileManagerBridge::notPermitted, {}});
    refreshWith("/a/\n");
    refreshWith(WindowList{FileManagerBridge::notPermitted, {}});
    const int queries = files.queries;
    files.running = false;
    refreshWith("/b/\n");
    // With no file manager running there is nobody to ask, and so nothing is learned about the
    // permission: the flag keeps its last value.
    EXPECT_EQ(files.queries, queries);
    EXPECT_TRUE(watcher.permissionDenied());

    files.running = true;
    refreshWith("/a/\n");
    files.running = false;
    // The count starts afresh so that the one change below is the emptying, which happens within
    // refresh() and without any queued work.
    changes = 0;
    watcher.refresh();
    EXPECT_EQ(queue.pending(), 0);
    EXPECT_TRUE(watcher.openPaths().isEmpty());
    EXPECT_EQ(watcher.frontPath(), std::nullopt);
    EXPECT_EQ(changes, 1);
}

TEST_F(FinderWatcherTest, AnnouncedWindowChangesRefreshAtOnce) {
    files.answer = {std::nullopt, "/a/\n"};
    // The watcher has set this callback itself. The check must stop the test here, since calling
    // an empty std::function throws.
    ASSERT_TRUE(files.onWindowsChanged);
    files.onWindowsChanged();
    queue.drain();
    EXPECT_EQ(watcher.openPaths(), QStringList{"/a"});
}

TEST_F(FinderWatcherTest, AFileManagerStartingOrStoppingRefreshesAndIsPassedOn) {
    int announced = 0;
    watcher.onFileManagerChanged = [&] { ++announced; };
    files.running = false;
    files.answer = {std::nullopt, "/a/\n"};
    files.setRunning(true);
    // The process id is up to date before the queue has run, unlike the open paths.
    EXPECT_EQ(watcher.fileManagerPid(), files.pid);
    queue.drain();
    EXPECT_EQ(watcher.openPaths(), QStringList{"/a"});
    files.setRunning(false);
    EXPECT_EQ(queue.pending(), 0) << "nothing to ask a file manager that is gone";
    EXPECT_EQ(watcher.fileManagerPid(), 0);
    EXPECT_TRUE(watcher.openPaths().isEmpty());
    EXPECT_EQ(announced, 2);
}

TEST(FinderWatcherLifetime, ResultArrivingAfterTheWatcherIsGoneIsDropped) {
    FakeFileManager files;
    ManualQueue queue;
    int changes = 0;
    {
        FinderWatcher watcher(files, queue);
        watcher.onChange = [&] { ++changes; };
        files.answer = {std::nullopt, "/a/\n"};
        // The query is still queued when the scope ends, so its continuation runs after the
        // watcher has been destroyed.
        watcher.refresh();
    }
    // The file manager outlives the watcher, so callbacks left in it would refer to a destroyed
    // object.
    EXPECT_FALSE(files.onWindowsChanged);
    EXPECT_FALSE(files.onRunningChanged);
    queue.drain();
    EXPECT_EQ(changes, 0);
}

TEST_F(FinderWatcherTest, CloseRunsOnTheQueueThenRefreshesEvenWhileBusy) {
    refreshWith("/a/\n");
    files.answer = {std::nullopt, ""};
    watcher.refresh();
    watcher.close("/a");
    // The busy refresh and the close wait side by side: being busy drops a further refresh but not
    // a close.
    EXPECT_EQ(queue.pending(), 2);
    queue.drain();
    EXPECT_EQ(files.closed, QStringList{"/a"});
    // One query comes from the first refresh, one from the busy refresh and one from the refresh
    // after closing. If that last one were dropped as usual while busy, /a could stay listed.
    EXPECT_EQ(files.queries, 3) << "the refresh after closing runs once the busy one is handled";
    EXPECT_TRUE(watcher.openPaths().isEmpty());
}

TEST_F(FinderWatcherTest, CloseDoesNothingWhenTheFileManagerCannotClose) {
    files.closable = false;
    EXPECT_FALSE(watcher.canClose());
    watcher.close("/a");
    EXPECT_EQ(queue.pending(), 0);
    EXPECT_TRUE(files.closed.isEmpty());
}

} // namespace
