/*
 * Runs a real dock controller against fake screens, a fake clock and hand-drained work queues, and
 * checks what it does when settings, search text, the stores, volumes, tags or the file manager
 * change. A step usually goes through three stages: an event starts a wait on the clock, the end
 * of the wait puts work in a queue, and draining the queue brings the result to the view or the
 * browser. Tests stop between these stages to see what has happened so far. The stores, the index
 * and the queues outlive a controller, so a test that loops over cases destroys the old controller
 * before it prepares and starts the next.
 */
#include "DockControllerFixture.h"
#include "DockTestPeer.h"
#include "XattrDir.h"

#include "dock/DockViewHost.h"
#include "dock/HoverLabel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <tuple>

namespace {

using DockControllerHubTest = DockControllerTest;

TEST_F(DockControllerHubTest, SettingsFromTheSettingsWindowApply) {
    start();
    // The fixture leaves the pointer on B. It has to be on A before the reveal, because the frames
    // expected below are in A's coordinates.
    desktop.placePointer(awayOnA);
    controller->reveal();
    // Pretends a panel is open, so that applying the settings has something to close.
    browser->anyOpen = true;
    Settings(defaults).setEdge(DockEdge::left);
    Settings(defaults).setAlong(0.25);
    Settings(defaults).setAutoHide(false);
    // The three writes above reach the controller through this one call, which is why the view
    // counts a single edge change.
    controller->settingsChanged();
    EXPECT_FALSE(browser->anyOpen);
    EXPECT_EQ(controller->edge(), DockEdge::left);
    EXPECT_EQ(view->edgeChanges(), 1);
    // The dock is centred at the given fraction of the screen's height: 0.25 * 900 = 225, less
    // half of its 400 points, gives 25. With 0.75 below it is 675 - 200 = 475. The x of 4 is the
    // same gap as on the right edge, where 1344 + 92 = 1436 of 1440.
    EXPECT_EQ(panel->frame(), Rect(4, 25, 92, 400));

    // The same edge again re-lays nothing out for a new orientation.
    Settings(defaults).setAlong(0.75);
    controller->settingsChanged();
    EXPECT_EQ(view->edgeChanges(), 1);
    EXPECT_EQ(panel->frame(), Rect(4, 475, 92, 400));

    // With auto-hide back on, the dock goes once the pointer stays away.
    Settings(defaults).setAutoHide(true);
    controller->settingsChanged();
    // The pointer has stayed at (700, 450), far from the left edge, and one second is more than
    // the 0.85 s after which the fixture expects a hide.
    clock.advance(1);
    EXPECT_FALSE(controller->isShown());
}

// Follows a search from the field to the browser: typed text waits on the clock, then sits in
// searchQueue, and its result ends in a showSearch call. The index is filled separately, through
// indexQueue.
class Search : public DockControllerHubTest {
protected:
    // Sets the view's text before announcing it, so that the two agree if the controller reads the
    // field during the call or when a result comes in.
    void type(const QString& text) {
        view->setSearchText(text);
        controller->viewHost().searchChanged(text);
    }
    // Lists a folder of empty files in the index.
    QString listed(const QStringList& files) {
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement.
        for (const QString& f : files)
            QFile(kept.filePath(f)).open(QIODevice::WriteOnly);
        // The rebuild merely queues its work; without the drain the index would still hold its
        // former list when the caller goes on.
        searchIndex.rebuild({kept.path()});
        indexQueue.drain();
        return kept.path();
    }
    QStringList browserCalls() const { return browser->calls; }
    QTemporaryDir kept;
};

// The keys come at 0, 0.05 and 0.10 s and each restarts the wait, so the search is due at 0.22 s.
// Nothing may be queued at 0.21 s; a wait counted from the first key would have ended at 0.12 s.
TEST_F(Search, TypingQuicklyRunsOneSearch012SecondsAfterTheLastKey) {
    QStringList files{"abc.txt", "other"};
    // 301 names contain the text and abc.txt makes 302, two more than the browser is given. The
    // file "other" must not be counted.
    for (int i = 0; i < 301; ++i)
        files << QString("xabc%1").arg(i);
    listed(files);
    start();
    view->setSearchFieldRect(Rect(3270, 700, 80, 22));
    type("a");
    clock.advance(0.05);
    type("ab");
    clock.advance(0.05);
    type("\tabc ");
    clock.advance(0.11);
    EXPECT_EQ(searchQueue.pending(), 0);
    clock.advance(0.01);
    EXPECT_EQ(searchQueue.pending(), 1);
    searchQueue.drain();
    // The search runs for the text without its surrounding tab and blank, and reports the number
    // of all matches although the list is cut.
    EXPECT_EQ(browserCalls().last(), "showSearch abc 302");
    ASSERT_EQ(browser->shownItems.size(), 300u) << "the first 300";
    EXPECT_EQ(browser->shownItems[0],
              (SearchItem{kept.filePath("abc.txt"), "abc.txt", "abc.txt", false}));
    // The results open from the rectangle the view gives for its search field.
    EXPECT_EQ(browser->shownFrom, Rect(3270, 700, 80, 22));
}

TEST_F(Search, AResultForTextThatChangedSinceIsDropped) {
    listed({"abc", "abcd"});
    start();
    type("abc");
    clock.advance(0.12);
    // Runs the search but holds back its delivery, which comes back as a function. That leaves a
    // gap in which the text can change.
    auto done = searchQueue.runWork();
    ASSERT_EQ(done.size(), 1u);
    type("abcd");
    // Delivers the matches for "abc" while the field already says "abcd".
    done[0]();
    EXPECT_FALSE(browser->search);
    EXPECT_TRUE(browserCalls().filter("showSearch").isEmpty());

    // A result that outlives the controller reaches nobody.
    clock.advance(0.12);
    done = searchQueue.runWork();
    ASSERT_EQ(done.size(), 1u);
    controller.reset();
    // There is nothing to compare here: the delivery must simply not reach into the destroyed
    // controller.
    done[0]();
}

// Blanks count as an empty field. A folder column was not opened by the search, so clearing the
// field must leave it open.
TEST_F(Search, ClearingTheFieldClosesSearchResultsOnly) {
    const struct {
        const char* name;
        bool isSearch;
        const char* cleared;
        bool closes;
    } cases[] = {
        {"search results, empty", true, "", true},
        {"search results, blanks only", true, " \t ", true},
        {"folder column", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        start();
        // Leaves a search waiting on the clock, for the clearing below to cancel.
        type("abc");
        browser->anyOpen = true;
        browser->search = c.isSearch;
        type(c.cleared);
        // Well past the 0.12 s wait, so a search that was not cancelled would be in the queue by
        // now.
        clock.advance(1);
        EXPECT_EQ(searchQueue.pending(), 0) << "the pending search is cancelled";
        EXPECT_EQ(!browser->anyOpen, c.closes);
    }
}

TEST_F(Search, AChangedIndexSearchesShownResultsAgainAtOnce) {
    const QString folder = listed({"abc"});
    start();
    type("abc");
    // The index changes while the typed text is still waiting. This must not bring the search
    // forward, since no results are on show that could be out of date.
    searchIndex.rebuild({folder});
    indexQueue.drain();
    EXPECT_EQ(searchQueue.pending(), 0) << "no results shown yet";
    clock.advance(0.12);
    searchQueue.drain();
    EXPECT_EQ(browserCalls().last(), "showSearch abc 1");
    // A second match changes the count from 1 to 2, which tells the repeated search from the
    // first.
    QFile(kept.filePath("abc2")).open(QIODevice::WriteOnly);
    searchIndex.rebuild({folder});
    indexQueue.drain();
    // The clock has not moved since the index changed, so this search was queued without the wait
    // that typing has.
    EXPECT_EQ(searchQueue.pending(), 1);
    searchQueue.drain();
    EXPECT_EQ(browserCalls().last(), "showSearch abc 2");
}

// The kept file and the whole folder give different counts, and the count at the end tells whose
// list the index holds: the controller's or the one made by the case.
TEST_F(Search, FocusingTheFieldRebuildsAStaleIndexThatIsNotBuilding) {
    QFile(kept.filePath("a")).open(QIODevice::WriteOnly);
    const QString other = kept.path();
    store.append({kept.filePath("a")});
    const struct {
        const char* name;
        std::function<void()> before;
        bool rebuilds;
    } cases[] = {
        // First, while the index is new.
        {"never built", [] {}, true},
        {"building", [&] { searchIndex.rebuild({other}); }, false},
        {"built just now",
         [&] {
             searchIndex.rebuild({other});
             indexQueue.drain();
         },
         false},
        {"built five minutes ago",
         [&] {
             searchIndex.rebuild({other});
             indexQueue.drain();
             // The index's age goes by the wall clock, and 301 seconds is just over the five
             // minutes. Setting it directly leaves the timers where they are.
             clock.setWallNow(clock.wallNow().addSecs(301));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        start();
        c.before();
        // The clock is not advanced after the start, so the rebuild due two seconds later cannot
        // be mistaken for one caused by the focus.
        controller->viewHost().searchFocused();
        indexQueue.drain();
        // A rebuild lists the kept file alone; the earlier builds list the whole folder.
        EXPECT_EQ(searchIndex.count() == 1, c.rebuilds) << searchIndex.count();
    }
}

TEST_F(Search, SearchFromTheMenuSwitchesTheFieldOnAndFocusesIt) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        controller.reset();
        // Written before the start, so the controller comes up with the field switched off in the
        // first turn and on in the second.
        Settings(defaults).setShowSearch(on);
        start();
        controller->focusSearch();
        EXPECT_TRUE(Settings(defaults).showSearch());
        EXPECT_TRUE(controller->isShown());
        EXPECT_TRUE(panel->isKeyWindow());
        // One focus is expected in both turns, so the count must start afresh with each
        // controller.
        EXPECT_EQ(view->searchFocusCount(), 1);
    }
}

TEST_F(Search, APressOutsideTheDockTakesTheKeyboardBackAndOneInsideKeepsIt) {
    start();
    controller->focusSearch();
    const Rect frame = panel->frame();
    desktop.moveTo({frame.midX(), frame.midY()});
    desktop.pressLeft();
    desktop.releaseLeft();
    EXPECT_TRUE(panel->isKeyWindow());
    // The dock is on the right edge, so 50 points left of its frame is outside it but still on the
    // screen.
    desktop.moveTo({frame.minX() - 50, frame.midY()});
    desktop.pressLeft();
    EXPECT_FALSE(panel->isKeyWindow());
}

// Checks when the index is rebuilt. isBuilding() turns true as soon as a rebuild is queued and
// stays so until indexQueue is drained, so each due time is checked 0.01 s before and exactly on
// it.
class Index : public DockControllerHubTest {
protected:
    // Lists what the index holds, by name.
    QStringList listedNames() const {
        QStringList names;
        for (const SearchItem& item : searchIndex.items())
            names << item.name;
        return names;
    }
};

TEST_F(Index, TheIndexIsRebuiltTwoSecondsAfterStartOverKeptItemsAndGroups) {
    QTemporaryDir dir;
    for (const QString f : {"a", "b", "g1", "g2"})
        QFile(dir.filePath(f)).open(QIODevice::WriteOnly);
    store.append({dir.filePath("a"), dir.filePath("b")});
    // A separator names no file and must add nothing to the list.
    store.addSeparator(std::nullopt);
    const QString id = groups.create("G", {dir.filePath("g1"), dir.filePath("g2")}).value();
    // The group is kept as one entry, but the index is to hold its two members by name and no item
    // for the group itself.
    store.append({"group:" + id});
    start();
    clock.advance(1.99);
    EXPECT_FALSE(searchIndex.isBuilding());
    clock.advance(0.01);
    EXPECT_TRUE(searchIndex.isBuilding());
    indexQueue.drain();
    EXPECT_EQ(listedNames(), QStringList({"a", "b", "g1", "g2"}));
}

// A change of the stores that lists nothing new leaves the first rebuild when it was due: a
// kept folder's bookmark made at start once put a first start's search off by a second.
TEST_F(Index, ChangesThatKeepTheRootsLeaveTheRebuildDue) {
    QTemporaryDir dir;
    // Filled by the second case's preparation and read by its change, which is why both capture it
    // by reference.
    QString group;
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"bookmark made",
         [&] {
             // Kept by path alone, as in a file written by hand: start bookmarks it.
             defaults.set(FolderStore::key, QVariantList{QVariantMap{{"path", dir.path()}}});
             // Makes the store take up the entry just written to the defaults, while no controller
             // is there yet.
             store.load();
         },
         [&] { bookmarkQueue.drain(); }},
        {"group renamed", [&] { group = *groups.create("G", {dir.filePath("g")}); },
         [&] { groups.rename(group, "H"); }},
        {"empty group", [] {}, [&] { groups.create("E", {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        // Runs with no controller alive, so what it does to the stores does not count as a change
        // after the start.
        c.before();
        start();
        clock.advance(0.5);
        c.change();
        // The change came at 0.5 s, so this is 1.99 s after the start and the rebuild is still due
        // at 2 s. Had the change restarted the wait, as new items do, it would be due at 3.5 s.
        clock.advance(1.49);
        EXPECT_FALSE(searchIndex.isBuilding());
        clock.advance(0.01);
        EXPECT_TRUE(searchIndex.isBuilding());
        indexQueue.drain();
    }
}

// The changes come at 0.5, 1.0 and 1.5 s, so the rebuild is due at 4.5 s for kept items and groups
// and at 6.5 s for volumes. The one due two seconds after the start has to be put off as well, or
// the index would already be building at the first check.
TEST_F(Index, BurstsOfChangesRebuildOnceAfterTheLast) {
    struct Case {
        const char* name;
        std::function<void()> change;
        double delay;
    };
    // The time in the path makes each change list something new; a repeated path could leave the
    // roots as they were and so not move the rebuild.
    const Case cases[] = {
        {"kept items", [this] { store.append({"/k/" + QString::number(clock.now())}); }, 3},
        {"groups", [this] { groups.create("G", {"/g/" + QString::number(clock.now())}); }, 3},
        {"volumes", [this] { desktop.changeVolumes(); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        start();
        for (int i = 0; i < 3; ++i) {
            clock.advance(0.5);
            c.change();
        }
        clock.advance(c.delay - 0.01);
        EXPECT_FALSE(searchIndex.isBuilding());
        clock.advance(0.01);
        EXPECT_TRUE(searchIndex.isBuilding());
        indexQueue.drain();
        // Long enough for a rebuild left over from one of the earlier changes to show itself.
        clock.advance(10);
        EXPECT_FALSE(searchIndex.isBuilding()) << "once";
        indexQueue.drain();
    }
}

TEST_F(DockControllerHubTest, VolumeChangesEmptyTheIconCacheAndFindMovedItems) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("before");
    QFile(dir.filePath("note.txt")).open(QIODevice::WriteOnly);
    store.append({dir.filePath("before")});
    start();
    controller->viewHost().icon(dir.filePath("note.txt"), true);
    controller->viewHost().icon(dir.filePath("missing.pdf"), false);
    EXPECT_EQ(DockTestPeer::iconCache(*controller).size(), 1u) << "missing items are not cached";

    // The store is not told of the new name. The volume change starts the look-up that finds the
    // folder again, and its work waits in bookmarkQueue.
    QDir(dir.path()).rename("before", "after");
    desktop.changeVolumes();
    bookmarkQueue.drain();
    EXPECT_TRUE(DockTestPeer::iconCache(*controller).empty());
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].path, dir.filePath("after"));
}

// A folder names its picture in a .directory file, while the bundle has an icon.png of its own.
// Each picture is one solid colour, so its middle pixel is enough to recognise it.
TEST_F(DockControllerHubTest, TilesShowAFoldersCustomIconAndABundlesOwnOnceLookedUp) {
    QTemporaryDir dir;
    const QString music = dir.filePath("Music"), app = dir.filePath("Tool.app");
    for (const auto& [folder, picture, colour] :
         {std::tuple{music, QString("cover.png"), QColor(Qt::red)},
          std::tuple{app, QString("icon.png"), QColor(Qt::blue)}}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder + "/" + picture, "PNG"));
    }
    QFile directory(music + "/.directory");
    ASSERT_TRUE(directory.open(QIODevice::WriteOnly));
    directory.write("[Desktop Entry]\nIcon=./cover.png\n");
    // Closing writes out the buffered text, which must be on disk before the look-up reads the
    // file.
    directory.close();
    store.append({music, app});
    start();
    auto middle = [this](const QString& path) {
        return controller->viewHost().icon(path, true).pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    // Nothing is read for them on the main thread: the plain icons first.
    EXPECT_NE(middle(music), QColor(Qt::red));
    EXPECT_NE(middle(app), QColor(Qt::blue));
    // Counted just before the drain, so that refreshes made during the start do not pass for the
    // one expected.
    const int refreshes = view->iconRefreshes();
    iconQueue.drain();
    EXPECT_GT(view->iconRefreshes(), refreshes) << "the tiles take their icons again";
    EXPECT_EQ(middle(music), QColor(Qt::red));
    EXPECT_EQ(middle(app), QColor(Qt::blue));
}

TEST_F(DockControllerHubTest, TagWritesReloadTheDockAndReachTheBrowser) {
    XattrDir dir;
    // Whether extended attributes work depends on the file system the temporary folder is on.
    if (!dir.supported())
        GTEST_SKIP() << "no user extended attributes here";
    const QString file = dir.file("report.pdf");
    store.append({file});
    start();
    // No queue is drained after the write: the dock's entry and the browser must have the new tags
    // by the time it returns.
    ASSERT_TRUE(tags.write(file, {{"Work", 4}}));
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].tags, (std::vector<Tag>{{"Work", 4}}));
    EXPECT_EQ(browser->calls.last(), "tagsChanged " + file);
}

TEST_F(DockControllerHubTest, TagsOfTheDockItemsAreReadInTheBackground) {
    XattrDir dir;
    if (!dir.supported())
        GTEST_SKIP() << "no user extended attributes here";
    const QString file = dir.file("plan.pdf");
    // Set on the file directly, not through the tag store, so nothing announces it and the
    // controller has to read it by itself.
    ASSERT_TRUE(XattrDir::set(file, Tags::attr, Tags::encode({{"Client", 2}})));
    store.append({file});
    start();
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_TRUE(view->entries()[0].tags.empty()) << "nothing read on the main thread";
    tagQueue.drain();
    EXPECT_EQ(view->entries()[0].tags, (std::vector<Tag>{{"Client", 2}}));
    // Reading an item's tags also teaches the store which colour goes with the name.
    EXPECT_EQ(tags.learned().value("Client"), 2);
}

TEST_F(DockControllerHubTest, TagNamesAreDiscoveredOnceAfterTheFirstCrawl) {
    XattrDir dir;
    if (!dir.supported())
        GTEST_SKIP() << "no user extended attributes here";
    ASSERT_TRUE(
        XattrDir::set(dir.file("docs/plan.pdf"), Tags::attr, Tags::encode({{"Client", 2}})));
    // The dock keeps the folder, and the tags are on files inside it. Their names can therefore
    // not come from the dock item's own tags; tagQueue is not drained here either.
    store.append({dir.path() + "/docs"});
    start();
    // The first rebuild is not due for two seconds, so this drain finds no list to make.
    indexQueue.drain();
    EXPECT_EQ(idleQueue.pending(), 0) << "nothing before the index is built";
    clock.advance(2);
    indexQueue.drain();
    EXPECT_EQ(idleQueue.pending(), 2) << "the cache's write and the discovery";
    // A newer list before they ran: both go over it instead.
    ASSERT_TRUE(XattrDir::set(dir.file("docs/late.pdf"), Tags::attr, Tags::encode({{"Late", 3}})));
    // Built over the controller's own roots, so the new list covers the same folder and now has
    // the late file too.
    searchIndex.rebuild(controller->searchRoots());
    indexQueue.drain();
    EXPECT_EQ(idleQueue.pending(), 2) << "the older ones are cancelled";
    idleQueue.drain();
    EXPECT_EQ(tags.learned().value("Client"), 2);
    EXPECT_EQ(tags.learned().value("Late"), 3) << "discovery went over the newer list";
    // Discovery has run by now, so a further list must bring back the cache's write without it.
    searchIndex.rebuild(controller->searchRoots());
    indexQueue.drain();
    EXPECT_EQ(idleQueue.pending(), 1) << "only the cache's write";
}

TEST_F(DockControllerHubTest, GroupChangesReloadTheGroupEntry) {
    fileManager.running = true;
    fileManager.answer.output = "/w/a/sub/\n";
    const QString id = groups.create("G", {"/w/b"}).value();
    store.append({"group:" + id});
    start();
    finderQueue.drain();
    ASSERT_EQ(view->entries().size(), 2u);
    EXPECT_FALSE(view->entries()[0].insideOpen);
    // The open folder /w/a/sub lies inside the added /w/a but not inside /w/b, so the mark appears
    // with this member. The file manager is not asked again in between.
    groups.add(id, {"/w/a"});
    EXPECT_TRUE(view->entries()[0].insideOpen);
}

// In the last case both process ids are unknown. Two unknowns must not be taken for a match, or
// the poll would run with no file manager there.
TEST_F(DockControllerHubTest, TheFileManagerIsPolledWhileItIsFrontmost) {
    const struct {
        const char* name;
        bool running;
        qint64 frontmost;
        int polls;
    } cases[] = {
        {"file manager frontmost", true, 4242, 2},
        {"another application", true, 17, 0},
        {"nothing known and no file manager", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        fileManager.running = c.running;
        desktop.setFrontmostPid(c.frontmost);
        start();
        finderQueue.drain();
        // Taken after the start's own query has run, so the difference counts the poll alone.
        const int before = fileManager.queries;
        clock.advance(1.5);
        // Drained after each step, so that one tick's query is finished before the next tick
        // comes.
        finderQueue.drain();
        clock.advance(1.5);
        finderQueue.drain();
        EXPECT_EQ(fileManager.queries - before, c.polls);
    }
}

TEST_F(DockControllerHubTest, NothingPollsWhileTheDockIsHiddenAndTheFileManagerInTheBack) {
    fileManager.running = true;
    desktop.setFrontmostPid(17);
    start();
    finderQueue.drain();
    // Refreshes made by the poll over `ticks` of its interval.
    const auto polls = [this](int ticks) {
        const int before = fileManager.queries;
        for (int i = 0; i < ticks; ++i) {
            clock.advance(DockController::pollInterval);
            finderQueue.drain();
        }
        return fileManager.queries - before;
    };
    // The first ticks may find a timer left from the start; after them it must be gone and not
    // merely idle.
    EXPECT_EQ(polls(2), 0);
    EXPECT_FALSE(DockTestPeer::pollTimer(*controller))
        << "nothing is scheduled to wake the program";

    desktop.setFrontmostPid(fileManager.pid);
    // Changing the frontmost process id announces nothing by itself; the activation is what makes
    // the controller look at it again.
    desktop.activateApp();
    // Runs what the activation itself queued, so that it is not counted among the polls.
    finderQueue.drain();
    EXPECT_EQ(polls(2), 2) << "frontmost file manager";

    // No window is active any more, which is no activation: the next tick stops the poll.
    desktop.setFrontmostPid(0);
    EXPECT_EQ(polls(2), 0);
    EXPECT_FALSE(DockTestPeer::pollTimer(*controller));

    controller->reveal();
    finderQueue.drain();
    EXPECT_EQ(polls(2), 2) << "dock shown";
    // Hiding stops the timer at once; no tick is needed to notice it.
    controller->hide();
    EXPECT_FALSE(DockTestPeer::pollTimer(*controller));

    // The file manager is frontmost before the bus has told who it is.
    fileManager.setRunning(false);
    desktop.setFrontmostPid(fileManager.pid);
    desktop.activateApp();
    EXPECT_FALSE(DockTestPeer::pollTimer(*controller));
    // The poll starts when the file manager becomes known, with no second activation, though it
    // was already frontmost.
    fileManager.setRunning(true);
    finderQueue.drain();
    EXPECT_EQ(polls(1), 1);

    // Auto-hide off: the dock is shown for good, and that alone wakes nobody.
    desktop.setFrontmostPid(17);
    desktop.activateApp();
    defaults.set("autoHide", false);
    // The setting is written straight to the defaults, so the controller has to be told to apply
    // it.
    controller->applyAutoHide();
    ASSERT_TRUE(controller->isShown());
    finderQueue.drain();
    EXPECT_EQ(polls(2), 0);
    EXPECT_FALSE(DockTestPeer::pollTimer(*controller));
}

TEST_F(DockControllerHubTest, FileActionsAskTheControllerAboutTheFileManager) {
    fileManager.running = true;
    // The file manager's answer ends the folder in a slash, while the questions below leave it
    // out; both must mean the same folder.
    fileManager.answer.output = "/w/a/\n";
    start();
    finderQueue.drain();
    EXPECT_TRUE(fileActions.isOpenInFinder("/w/a"));
    EXPECT_FALSE(fileActions.isOpenInFinder("/w/b"));
    fileActions.closeInFinder("/w/a");
    // The request to close waits in finderQueue, and the fake file manager sees it when that is
    // drained.
    finderQueue.drain();
    EXPECT_EQ(fileManager.closed, QStringList{"/w/a"});
    browser->anyOpen = true;
    fileActions.willLeave();
    EXPECT_FALSE(browser->anyOpen);
    // The file actions outlive the controller, so a hook left behind would call into a destroyed
    // object.
    controller.reset();
    EXPECT_FALSE(fileActions.willLeave) << "no hook outlives the controller";
}

TEST_F(DockControllerHubTest, ANewGroupOpensItsPanelRenamingBesideItsTile) {
    const std::optional<Rect> tile = Rect(1350, 300, 80, 74);
    for (const std::optional<Rect>& laidOut : {tile, std::optional<Rect>()}) {
        SCOPED_TRACE(laidOut.has_value());
        controller.reset();
        start();
        desktop.placePointer(awayOnA);
        controller->newGroup();
        // A new group goes to the end of the kept items, and its id is not known before this
        // point. The tile's rectangle can therefore be set only now, within the 0.3 s before the
        // panel opens.
        const std::optional<QString> id = GroupStore::id(store.paths().last());
        ASSERT_TRUE(id);
        if (laidOut)
            view->setTileRect("group:" + *id, *laidOut);
        clock.advance(0.29);
        EXPECT_FALSE(browser->calls.contains("toggleGroup " + *id + " rename"));
        clock.advance(0.01);
        // The id belongs to this turn's group, so a call recorded in an earlier turn cannot
        // satisfy the check.
        EXPECT_TRUE(browser->calls.contains("toggleGroup " + *id + " rename"));
        // Without its tile the panel opens beside the dock.
        EXPECT_EQ(browser->groupFrom, laidOut.value_or(panel->frame()));
    }
}

TEST_F(DockControllerHubTest, TheViewsRequestsReachTheBrowserAndTheFileActions) {
    start();
    DockViewHost& host = controller->viewHost();
    host.browserToggle("/k/folder", Rect());
    host.browserTogglePreview("/k/file.pdf", Rect());
    host.browserToggleGroup("G1", Rect(), true);
    host.browserGroupAddItems();
    host.fileActionsOpen("/k/file.pdf");
    host.fileActionsReveal("/k/file.pdf");
    EXPECT_NE(host.fileActionsMenu("/k/file.pdf", false, true, nullptr), nullptr);
    // The whole record is compared, so an extra call made during the start would fail too. The
    // browser and the file actions each keep their own, so order is checked within each and not
    // between them.
    EXPECT_EQ(browser->calls, QStringList({"toggle /k/folder", "togglePreview /k/file.pdf",
                                           "toggleGroup G1 rename", "groupAddItems"}));
    EXPECT_EQ(fileActions.calls,
              QStringList({"open /k/file.pdf", "reveal /k/file.pdf", "menu /k/file.pdf kept"}));
}

} // namespace
