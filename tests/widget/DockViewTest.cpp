/*
 * Drives one DockView through real Qt events and checks where it puts its tiles, what it draws and
 * what it tells its host. The fixture lays out a list of entries; tests then send drag, wheel, key
 * and menu events and read the children's geometry, the paths in host.folders and the calls
 * recorded on the host. Entries must be laid out before a position means anything, since the
 * pointer coordinates are worked out from tile lengths. Scrolling and postponed steps run on the
 * rig's clock, which the tests move by hand.
 */
#include "dock/DockView.h"
#include "DockViewRig.h"
#include "dock/DockItemView.h"
#include "dock/DockViewHost.h"
#include "dock/GripView.h"
#include "model/FolderStore.h"
#include "model/Settings.h"
#include "platform/Defaults.h"
#include "platform/LocalPath.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rig is a base class, so each test starts with its own view, host and clock. Tile keys carry
// a prefix, "k:" for a kept tile and "o:" for one that is only open, so one path can have both.
struct DockViewTest : testing::Test, DockViewRig {

    // Keeps the paths in the store and shows them as the dock's kept tiles.
    void keep(const QStringList& paths) { show(kept(paths)); }
    // The order matters: entries first, then fit, which returns the length used out of the 2000
    // points offered, then the resize to it, then the layout. For example, two tiles below the
    // search field give 68 + 2 * 74 = 216. Passing false places the tiles at once, so frames can
    // be read straight after. The store is not touched here.
    void show(const std::vector<DockEntry>& entries) {
        view.update(entries);
        const double length = view.fit(2000);
        const bool vertical = DockEdges::vertical(host.dockEdge);
        view.resize(vertical ? 92 : int(length), vertical ? int(length) : 92);
        view.layoutItems(false);
    }
    // A key without a tile gives a rectangle that no laid-out tile has, so the comparison fails
    // with a readable message instead of a crash on null.
    QRect frameOf(const QString& key) const {
        const DockItemView* t = view.tile(key);
        return t ? t->geometry() : QRect(-1, -1, -1, -1);
    }
    template <typename T> T* child(const char* name) {
        return view.findChild<T*>(QString::fromLatin1(name));
    }

    // A drag entering at `p`, moving there, and dropping; returns whether the drop was used.
    bool dragAndDrop(const QMimeData& data, QPoint p) {
        // Qt passes the move and the drop on only after a widget has accepted the enter, so the
        // three events go in this order.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(p, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        QDragMoveEvent move(p, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        // A drop event starts out ignored; it reads as accepted only if a handler takes it.
        QDropEvent drop(QPointF(p), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &drop);
        return drop.isAccepted();
    }
    // The events hold a bare pointer to the data, so the result must outlive the last event. A
    // temporary given as *files(...) in a call to dragAndDrop does, because it lives to the end of
    // the full expression.
    static std::unique_ptr<QMimeData> files(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        return data;
    }
    // The dock's item type as any program may offer it.
    static std::unique_ptr<QMimeData> item(const QString& path) {
        auto data = std::make_unique<QMimeData>();
        data->setData(DockView::itemFormat, path.toUtf8());
        return data;
    }
    // Starts the drag of the kept tile of `path`; what it offers.
    std::unique_ptr<QMimeData> dragTile(const QString& path) {
        // This call marks the drag as the dock's own. Data of the item type without it is refused,
        // as the cases with only an item type further down check.
        view.tileDragBegan(view.tile("k:" + path));
        return item(path);
    }
};

TEST_F(DockViewTest, VerticalDockFramesWithSearchDividerAndGrip) {
    const QString sep = QStringLiteral("separator:5F0C1A3E-0000-0000-0000-000000000001");
    show({entry("/a"), entry(sep), entry("/b"), entry("/o", false)});

    EXPECT_EQ(view.scale(), 1);
    // 42 points before the first tile and 26 from the top of the grip to the end make the 68. Two
    // kept tiles, the separator's 16, the divider's 13 and the open tile bring it to 319.
    EXPECT_EQ(view.height(), 68 + 2 * 74 + 16 + 13 + 74);
    EXPECT_TRUE(view.searchField()->isVisibleTo(&view));
    EXPECT_EQ(view.searchField()->geometry(), QRect(6, 12, 80, 22));
    EXPECT_EQ(frameOf("k:/a"), QRect(0, 42, 92, 74));
    EXPECT_EQ(frameOf("k:" + sep), QRect(0, 116, 92, 16));
    EXPECT_EQ(frameOf("k:/b"), QRect(0, 132, 92, 74));
    auto* divider = child<QFrame>("divider");
    ASSERT_TRUE(divider);
    EXPECT_TRUE(divider->isVisibleTo(&view));
    // The divider's stretch runs from 206, where /b ends, to 219, where /o starts; the line lies 6
    // points into it.
    EXPECT_EQ(divider->geometry(), QRect(16, 212, 60, 1));
    EXPECT_EQ(frameOf("o:/o"), QRect(0, 219, 92, 74));
    EXPECT_EQ(child<QWidget>("grip")->geometry(), QRect(0, 293, 92, 18));
    EXPECT_FALSE(child<QLabel>("hint")->isVisibleTo(&view));
}

TEST_F(DockViewTest, HorizontalDockWithoutSearchShrinksToTheEdge) {
    host.dockEdge = DockEdge::bottom;
    Settings(defaults).setShowSearch(false);
    std::vector<DockEntry> entries;
    for (int i = 0; i < 10; ++i)
        entries.push_back(entry(QStringLiteral("/f%1").arg(i)));
    // Done step by step in place of show, which offers 2000 points and so would not shrink ten
    // tiles.
    view.update(entries);
    // 34 + 840 would not fit: tiles shrink to 42 points.
    EXPECT_EQ(view.fit(454), 454);
    // 454 - 34 leaves 420 points for ten tiles, so each gets 42 of its full 84. Only the length
    // along the edge shrinks; the tiles still fill the 92 points across.
    EXPECT_DOUBLE_EQ(view.scale(), 0.5);
    view.resize(454, 92);
    view.layoutItems(false);

    EXPECT_FALSE(view.searchField()->isVisibleTo(&view));
    EXPECT_FALSE(child<QFrame>("divider")->isVisibleTo(&view));
    EXPECT_EQ(frameOf("k:/f0"), QRect(8, 0, 42, 92));
    EXPECT_EQ(frameOf("k:/f9"), QRect(8 + 9 * 42, 0, 42, 92));
    EXPECT_EQ(child<QWidget>("grip")->geometry(), QRect(428, 0, 18, 92));
}

TEST_F(DockViewTest, EmptyDockShowsTheHint) {
    host.dockEdge = DockEdge::top;
    show({});
    // Tiles of a horizontal dock with a search field begin at 184. The hint takes their place with
    // 6 points on either side of its 92, and the grip's 18 and a margin of 8 follow: 184 + 104 +
    // 26 = 314.
    EXPECT_EQ(view.width(), 314);
    auto* hint = child<QLabel>("hint");
    EXPECT_TRUE(hint->isVisibleTo(&view));
    EXPECT_EQ(hint->text(), "Drag folders or files here");
    EXPECT_EQ(hint->geometry(), QRect(190, 28, 92, 36));
}

// An update matches tiles by key and keeps the widget, so a pointer to a tile stays good as long
// as its entry stays.
TEST_F(DockViewTest, UpdateKeepsTilesByKeyAndDropsTheRest) {
    show({entry("/a"), entry("/b"), entry("/b", false)});
    DockItemView* a = view.tile("k:/a");
    DockItemView* b = view.tile("k:/b");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(view.tile("o:/b"));

    DockEntry openA = entry("/a");
    openA.open = true;
    view.update({openA});
    EXPECT_EQ(view.tile("k:/a"), a);
    EXPECT_TRUE(view.tile("k:/a")->entry().open);
    EXPECT_FALSE(view.tile("k:/b"));
    EXPECT_FALSE(view.tile("o:/b"));
    // One call for each tile that went, k:/b and o:/b, so that no hover stays up for a tile that
    // has gone.
    EXPECT_EQ(host.hoverHidden.size(), 2u);
    // Compares addresses only. The tile has left the dock by now, so b must not be dereferenced.
    EXPECT_NE(std::find(host.hoverHidden.begin(), host.hoverHidden.end(), b),
              host.hoverHidden.end());
}

TEST_F(DockViewTest, SearchFieldForwardsTypingAndItsThreeCommands) {
    QLineEdit* field = view.searchField();
    view.show();
    // The dock never takes the keyboard by itself: a press in the field asks for it.
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(host.pressed, 1);
    // A widget gets its focus event only in the active window, so activating comes before
    // setFocus.
    QApplication::setActiveWindow(&view);
    field->setFocus();
    EXPECT_EQ(host.focused, 1);

    // Both events carry Key_A. The field inserts the event's text and not its key code, so the
    // second one still adds "b". The host gets the whole text each time, not the single letter.
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("b")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, key);
        QApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(host.searches, QStringList({"a", "ab"}));

    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
        return event.isAccepted();
    };
    press(Qt::Key_Down);
    EXPECT_EQ(host.focusList, 1);
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    EXPECT_EQ(host.openFirst, 2);
    EXPECT_EQ(field->text(), "ab");

    // Escape takes back what was typed; the keyboard stays in the field (see DockKeysTest).
    press(Qt::Key_Escape);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(host.searches.last(), "");
    EXPECT_EQ(host.letGoes, 0);
}

struct DropCase {
    int y;
    QStringList order; // by name; "new" is the dropped file
};

// From a tile's middle on, the file goes behind it. The middles are 45 and 119, so 20 lands before
// a, 60 between the two, and 119, exactly on b's middle, after b. At 500 there is no tile left and
// the file goes last.
TEST_F(DockViewTest, DroppedFilesGoWhereTheGapOpened) {
    // Tiles a and b at 8 and 82, 74 long; with a gap open the later tiles move along.
    const std::vector<DropCase> cases = {{20, {"new", "a", "b"}},
                                         {60, {"a", "new", "b"}},
                                         {119, {"a", "b", "new"}},
                                         {500, {"a", "b", "new"}}};
    Settings(defaults).setShowSearch(false);
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.y);
        QTemporaryDir dir;
        const auto path = [&](const QString& name) { return dir.filePath(name); };
        for (const char* name : {"a", "b", "new"})
            QDir().mkpath(dir.filePath(name));
        // The cases share one store, so what the case before kept has to go first.
        for (const QString& p : host.folders.paths())
            host.folders.remove(p);
        keep({path("a"), path("b")});
        view.resize(92, 1000);

        // One drop mixes a path with a trailing slash and a path that does not exist. The slash
        // must be gone in the store and the missing path skipped, while the drop still counts as
        // used for the rest.
        const auto data = files({path("new") + "/", path("missing")});
        const int relayoutsBefore = host.relayouts;
        EXPECT_TRUE(dragAndDrop(*data, QPoint(46, c.y)));

        QStringList expected;
        for (const QString& name : c.order)
            expected << path(name);
        EXPECT_EQ(host.folders.paths(), expected);
        EXPECT_GT(host.relayouts, relayoutsBefore);
        EXPECT_FALSE(view.gapIndex());
    }
}

// File names on POSIX systems are bytes and need not be valid UTF-8. The lone byte 0xE9 would not
// survive decoding as UTF-8 and encoding again, so the test expects the form that
// LocalPath::fromBytes gives.
TEST_F(DockViewTest, AFileWhoseNameIsNotUtf8CanBeDropped) {
    QTemporaryDir dir;
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/R\xe9sum\xe9 2024";
    ASSERT_EQ(::mkdir(bytes.constData(), 0700), 0);
    keep({});
    view.resize(92, 1000);
    auto data = std::make_unique<QMimeData>();
    // Slashes stay as they are and 0xE9 travels as %E9, so the URL itself is plain ASCII and still
    // splits into the same folders.
    data->setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
    EXPECT_TRUE(dragAndDrop(*data, QPoint(46, 20)));
    EXPECT_EQ(host.folders.paths(), QStringList{LocalPath::fromBytes(bytes)});
    ::rmdir(bytes.constData()); // Qt cannot see the name to clear the folder away
}

// Paths that do not exist are no offer at all, so neither the store nor the layout changes. The
// host still hears once that the drag came in and once that it left, which keeps the two calls
// paired.
TEST_F(DockViewTest, DragOfMissingFilesOffersNothing) {
    keep({file("a")});
    const auto data = files({tmp.filePath("gone")});
    EXPECT_FALSE(dragAndDrop(*data, QPoint(46, 60)));
    EXPECT_EQ(host.folders.paths(), QStringList({tmp.filePath("a")}));
    EXPECT_EQ(host.relayouts, 0);
    EXPECT_EQ(host.entered, 1);
    EXPECT_EQ(host.exited, 1);
}

TEST_F(DockViewTest, FilesOnTheMiddleOfAGroupJoinTheGroup) {
    const QString a = file("a"), dropped = file("d");
    // show feeds the view alone, so the store is filled by hand; the second drop needs the group's
    // place there to land in front of it.
    host.folders.append({a, "group:g7"});
    show({entry(a), entry("group:g7")});
    // The group tile spans 116..190; its middle half is 134.5..171.5.
    EXPECT_TRUE(dragAndDrop(*files({dropped}), QPoint(46, 150)));
    EXPECT_EQ(host.edits, QStringList({"onto g7: " + dropped}));
    EXPECT_EQ(host.folders.paths(), QStringList({a, "group:g7"}));
    EXPECT_FALSE(view.tile("k:group:g7")->dropTarget());

    // The outer quarter inserts into the dock instead.
    EXPECT_TRUE(dragAndDrop(*files({dropped}), QPoint(46, 120)));
    // 120 lies in the group's first quarter (116 to 134.5), so the gap opens at index 1 and no
    // second edit is reported.
    EXPECT_EQ(host.edits.size(), 1);
    EXPECT_EQ(host.folders.paths(), QStringList({a, dropped, "group:g7"}));
}

TEST_F(DockViewTest, KeptTileDroppedOnAnotherMakesANewGroup) {
    const QString a = file("a"), b = file("b");
    keep({a, b});
    view.show();
    const auto data = dragTile(a);
    // a is hidden by now, but the gap it leaves is as long as a tile, so b still starts at 42 + 74
    // = 116 and has its middle at 153.
    const QPoint middleOfB(46, 42 + 74 + 37);

    QDragEnterEvent enter(middleOfB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.tile("k:" + b)->dropTarget());
    EXPECT_FALSE(view.gapIndex());
    QDropEvent drop(QPointF(middleOfB), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);

    EXPECT_EQ(host.edits, QStringList({"group " + a + " onto " + b}));
    EXPECT_TRUE(host.toggledGroups.isEmpty());
    // Opening the new group for renaming is left to the clock: it has not happened when the drop
    // returns, and happens once the due work runs.
    clock.runDue();
    EXPECT_EQ(host.toggledGroups, QStringList({"g1 rename"}));
}

TEST_F(DockViewTest, GroupsAndSeparatorsNeverTargetATile) {
    const QString a = file("a");
    keep({a, "group:g2", "separator:X"});
    // The first drag is not ended before the second begins, so a new tileDragBegan has to take
    // over from one still going.
    for (const QString& dragged : {QStringLiteral("group:g2"), QStringLiteral("separator:X")}) {
        const auto data = dragTile(dragged);
        QDragEnterEvent enter(QPoint(46, 42 + 37), Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        EXPECT_FALSE(view.tile("k:" + a)->dropTarget()) << dragged.toStdString();
        // 79 is the exact middle of a, where a dragged file would make it a target. These two open
        // a gap instead, and from the middle on it falls behind a, hence 1.
        EXPECT_EQ(view.gapIndex(), 1) << dragged.toStdString();
    }
}

// The gap takes the dragged tile's place and length, so the dock keeps its length and the other
// tiles stay put when a drag starts.
TEST_F(DockViewTest, DraggingAKeptTileLeavesAGapAndMovesItThere) {
    Settings(defaults).setShowSearch(false);
    const QString a = file("a"), b = file("b"), c = file("c");
    keep({a, b, c});
    const double length = view.fit(2000);
    DockItemView* tileA = view.tile("k:" + a);

    view.tileDragBegan(tileA);
    EXPECT_TRUE(host.dragActive);
    EXPECT_EQ(host.entered, 1);
    EXPECT_EQ(view.gapIndex(), 0);
    EXPECT_TRUE(tileA->isHidden());
    EXPECT_EQ(view.fit(2000), length);
    EXPECT_EQ(frameOf("k:" + b).top(), 82);

    // The last quarter of c (156..230): the gap moves after it, and the drop puts a there.
    const auto data = item(a);
    QDragEnterEvent enter(QPoint(46, 220), Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    // Gap indexes leave out the dragged tile. With b and c remaining, 2 means behind both.
    EXPECT_EQ(view.gapIndex(), 2);
    EXPECT_FALSE(view.tile("k:" + c)->dropTarget());
    QDropEvent drop(QPointF(46, 220), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    EXPECT_EQ(host.folders.paths(), QStringList({b, c, a}));

    // The point is far from the dock, where a drag that nobody took could remove the tile.
    // MoveAction says the drop was taken, so a stays.
    view.tileDragEnded(tileA, {500, 500}, Qt::MoveAction);
    EXPECT_FALSE(host.dragActive);
    EXPECT_EQ(host.folders.paths(), QStringList({b, c, a}));
}

// 60 kept tiles on a 1080-point edge: 33 long at the smallest scale, they show between the
// search field and the grip ([42, 1038)) and scroll by up to 984.
struct ScrollingDockTest : DockViewTest {
    // Between the search field and the grip there are 1038 - 42 = 996 points, while 60 tiles of 33
    // need 1980. The 984 left over are the scroll range.
    void SetUp() override {
        paths = emptyFiles(60);
        view.update(kept(paths));
        view.resize(92, int(view.fit(1064)));
        view.layoutItems(false);
    }
    DockItemView* tileAt(int i) const { return view.tile("k:" + paths[i]); }
    // Positive notches go towards the end of the list. Qt gives 120 units for a usual wheel notch
    // and counts turning towards the user as negative, hence the minus.
    void wheel(QWidget* over, int notches) {
        QWheelEvent event(QPointF(46, 500), over->mapToGlobal(QPointF(46, 500)), QPoint(),
                          QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    }
    QStringList paths;
};

TEST_F(ScrollingDockTest, TheWheelReachesEveryTileAndTheGripStays) {
    EXPECT_EQ(view.height(), 1064);
    EXPECT_EQ(view.maxScrollOffset(), 984);
    EXPECT_EQ(view.grip()->geometry(), QRect(0, 1038, 92, 18));
    EXPECT_TRUE(view.searchField()->isVisibleTo(&view));
    EXPECT_TRUE(tileAt(0)->isVisibleTo(&view));
    // Cut at the grip: 6 of its 33 points show.
    EXPECT_EQ(tileAt(30)->geometry(), QRect(0, 1032, 92, 33));
    // Tile 30 starts at 42 + 30 * 33 = 1032 and the grip at 1038. Without the mask the tile would
    // reach 27 points into the grip's stretch.
    EXPECT_EQ(tileAt(30)->mask().boundingRect(), QRect(0, 0, 92, 6));
    // An empty mask means no clipping, not a hidden tile: tile 29 ends at 1032, before the grip.
    EXPECT_TRUE(tileAt(29)->mask().isEmpty());
    EXPECT_FALSE(tileAt(59)->isVisibleTo(&view));

    // One notch, one tile (over a tile on screen too: the e2e test turns it there).
    wheel(&view, 1);
    EXPECT_EQ(view.scrollOffset(), 33);
    EXPECT_EQ(tileAt(1)->geometry().top(), 42);
    EXPECT_FALSE(tileAt(0)->isVisibleTo(&view));
    // Scrolling moves the tiles under a resting pointer, so the host is told to hide the hover
    // with null, for no tile in particular.
    EXPECT_TRUE(std::count(host.hoverHidden.begin(), host.hoverHidden.end(), nullptr) >= 1);

    wheel(&view, 100);
    // 100 notches would be 3300 points; the offset is held at its limit. The last tile then sits
    // at 42 + 59 * 33 - 984 = 1005 and ends flush with the grip.
    EXPECT_EQ(view.scrollOffset(), 984);
    EXPECT_TRUE(tileAt(59)->isVisibleTo(&view));
    EXPECT_EQ(tileAt(59)->geometry(), QRect(0, 1005, 92, 33));
    EXPECT_EQ(view.grip()->geometry(), QRect(0, 1038, 92, 18));
    wheel(&view, -2);
    EXPECT_EQ(view.scrollOffset(), 984 - 66);
}

TEST_F(ScrollingDockTest, ADragRestingNearAnEndScrollsAndDropsWhereItShows) {
    // The folder "new" is what gets dragged; the file inside serves to have that folder made.
    const QString dropped = file("new/x");
    const auto data = files({QFileInfo(dropped).path()});
    const Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction;
    const auto moveTo = [&](int y) {
        QDragMoveEvent move(QPoint(46, y), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
    };
    QDragEnterEvent enter(QPoint(46, 500), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    clock.advance(1);
    EXPECT_EQ(view.scrollOffset(), 0) << "nothing scrolls away from the ends";

    // Over the grip: a step of a quarter tile (8.25) every 0.03 s while the pointer rests.
    moveTo(1045);
    clock.advance(0.3);
    // 0.3 s holds ten steps, 82.5 points. The tolerance of one step allows for the last one
    // falling just outside the wait.
    EXPECT_NEAR(view.scrollOffset(), 10 * 8.25, 8.25);
    const double midway = view.scrollOffset();
    moveTo(500);
    clock.advance(1);
    EXPECT_EQ(view.scrollOffset(), midway);
    EXPECT_EQ(clock.pendingCount(), 0) << "no timer while nothing moves";

    // To the end (the gap makes the tiles one longer), and dropped there: the item goes last.
    moveTo(1030);
    // With the gap there are 61 lengths, so the limit is 61 * 33 - 996 = 1017. Ten seconds of
    // steps would cover over 2700 points, enough to reach it from anywhere.
    clock.advance(10);
    EXPECT_EQ(view.scrollOffset(), view.maxScrollOffset());
    EXPECT_EQ(view.gapIndex(), 60);
    // At the limit the timer ends by itself, although the pointer still rests near the end.
    EXPECT_EQ(clock.pendingCount(), 0);
    QDropEvent drop(QPointF(46, 1030), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    ASSERT_EQ(host.folders.paths().size(), 61);
    EXPECT_EQ(host.folders.paths().last(), QFileInfo(dropped).path());

    // Back towards the start over the search field, then let go elsewhere: the timer stops.
    QDragEnterEvent again(QPoint(46, 20), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &again);
    clock.advance(0.3);
    EXPECT_LT(view.scrollOffset(), view.maxScrollOffset());
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(clock.pendingCount(), 0);
}

// A tile is taken out only if all of this holds: it is kept, nobody accepted the drag, the button
// is already up, and the pointer is over the bare desktop more than six points from the dock. Each
// case after the first breaks one of these.
TEST_F(DockViewTest, OnlyAKeptTileLetGoOnTheBareDesktopLeavesTheDock) {
    host.panel = Rect(0, 0, 92, 400);
    struct Case {
        const char* name;
        bool pinned;
        Point at;
        Qt::DropAction operation;
        bool buttonHeld; // Escape ends a drag before the button is let go
        bool overDesktop;
        bool removed;
    };
    const Point far{300, 200};
    const std::vector<Case> cases = {
        {"kept, let go on the desktop", true, far, Qt::IgnoreAction, false, true, true},
        {"kept, Escape over the desktop", true, far, Qt::IgnoreAction, true, true, false},
        {"kept, let go over a window (a panel, a refusing program)", true, far, Qt::IgnoreAction,
         false, false, false},
        {"kept, within six points of the dock",
         true,
         {97, 200},
         Qt::IgnoreAction,
         false,
         true,
         false},
        {"kept, accepted somewhere", true, far, Qt::MoveAction, false, true, false},
        {"open only", false, far, Qt::IgnoreAction, false, true, false},
    };
    const QString a = file("a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.folders.append({a});
        host.draggedOut.clear();
        show({entry(a, c.pinned)});
        DockItemView* t = view.tile((c.pinned ? "k:" : "o:") + a);
        view.tileDragBegan(t);
        // tileDragEnded looks at the button to tell Escape from letting go, so the press comes
        // before that call and the release after it.
        if (c.buttonHeld)
            desktop.pressLeft();
        desktop.setPointerOverBareDesktop(c.overDesktop);
        // The count runs on over the cases, so it is compared with its value just before. Each
        // drag must report one exit, whatever became of the tile.
        const int exited = host.exited;
        view.tileDragEnded(t, c.at, c.operation);
        desktop.releaseLeft();
        EXPECT_EQ(host.folders.paths().contains(a), !c.removed);
        EXPECT_EQ(host.draggedOut, c.removed ? QStringList{a + " a"} : QStringList());
        EXPECT_EQ(host.exited, exited + 1);
        EXPECT_FALSE(view.gapIndex());
    }
}

// Ctrl+Z goes to the host first, even with the cursor in the field. The field undoes its own
// typing only when the host has nothing to put back.
TEST_F(DockViewTest, CtrlZPutsBackATileDraggedOutBeforeTheSearchFieldUndoesTyping) {
    QLineEdit* field = view.searchField();
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    field->setFocus();
    QTest::keyClicks(field, "ab");

    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.undos, 1);
    EXPECT_EQ(field->text(), "ab");
    host.undoable = false;
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.undos, 2);
    EXPECT_EQ(field->text(), "") << "nothing to put back: the field's own undo";

    // With the keyboard in the dock but not in its field.
    field->clearFocus();
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.undos, 3);
}

TEST_F(DockViewTest, DropsFromOtherProgramsKeepOnlyAbsoluteCleanedFilePaths) {
    const QString doc = file("doc.txt");
    file("sub/other.txt");
    const QByteArray dir = QFile::encodeName(tmp.path());
    struct Case {
        const char* name;
        QByteArray uris;
        QByteArray item; // the dock's own type, offered by another program
        QStringList kept;
    };
    // The uris go in as raw bytes and not through setUrls, so forms that QUrl::fromLocalFile would
    // not produce are covered too. No tileDragBegan comes first, so the item type is ignored,
    // alone or beside files.
    const Case cases[] = {
        {"a relative path", "file:doc.txt", "", {}},
        {"dot-dot segments", "file://" + dir + "/sub/../doc.txt", "", {doc}},
        {"doubled slashes, dots, a trailing slash", "file://" + dir + "//./doc.txt/", "", {doc}},
        {"another host's file", "file://elsewhere" + dir + "/doc.txt", "", {}},
        {"URLs that name no local file", "https://example.com/doc.txt\r\ntrash:///doc.txt", "", {}},
        {"the item type alone, naming another group", "", "group:other", {}},
        {"the item type alone, naming a file", "", QFile::encodeName(doc), {}},
        {"the item type beside files", "file://" + QFile::encodeName(doc), "group:other", {doc}},
    };
    // A relative path would otherwise be found from the program's working folder.
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& p : host.folders.paths())
            host.folders.remove(p);
        keep({});
        view.resize(92, 1000);
        QMimeData data;
        // An empty value leaves the format out altogether instead of offering it without content.
        if (!c.uris.isEmpty())
            data.setData(QStringLiteral("text/uri-list"), c.uris);
        if (!c.item.isEmpty())
            data.setData(DockView::itemFormat, c.item);
        EXPECT_EQ(dragAndDrop(data, QPoint(46, 20)), !c.kept.isEmpty());
        EXPECT_EQ(host.folders.paths(), c.kept);
        EXPECT_TRUE(host.edits.isEmpty());
    }
    // The working folder belongs to the whole process; later tests must not be left in a temporary
    // one that is about to be deleted.
    QDir::setCurrent(workingFolder);
}

TEST_F(DockViewTest, TilesDrawTheirIconAndName) {
    const QString folder = tmp.filePath("Projects");
    QDir().mkpath(folder);
    DockEntry missing = entry("/nowhere/report.pdf");
    missing.available = false;
    DockEntry projects = entry(folder);
    projects.isFolder = true;
    show({projects, missing});

    DockItemView* t = view.tile("k:" + folder);
    EXPECT_EQ(t->name(), "Projects");
    EXPECT_EQ(t->accessibleName(), "Projects, folder");
    // Centred across the tile, (92 - 48) / 2 = 22, and 5 points down. The icon ends at 53, so the
    // name strip checked below, from 55 on, does not touch it.
    EXPECT_EQ(t->iconRect(), QRectF(22, 5, 48, 48));
    const QImage image = t->grab().toImage();
    const QRgb background = image.pixel(1, 1);
    // QRect's right and bottom are the last points inside, so the loops include them. One pixel
    // unlike the corner is enough.
    const auto differs = [&](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(differs(t->iconRect().toRect()));
    EXPECT_TRUE(differs(QRect(9, 55, 74, 14)));
    EXPECT_EQ(view.tile("k:/nowhere/report.pdf")->name(), "report.pdf");
}

TEST_F(DockViewTest, AfterAnEdgeChangeTilesArePlacedWithoutSliding) {
    show({entry("/a"), entry("/b")});
    const QRect vertical = frameOf("k:/b");

    // Animated: the tile slides from where it was.
    host.dockEdge = DockEdge::bottom;
    view.resize(400, 92);
    view.layoutItems(true);
    EXPECT_EQ(frameOf("k:/b"), vertical);

    // After edgeChanged the same layout places it at once.
    view.edgeChanged();
    // edgeChanged empties the frames, so the next animated layout has no old place to slide from.
    EXPECT_TRUE(frameOf("k:/b").isEmpty());
    view.layoutItems(true);
    // Tiles start at 184 behind the horizontal search field, and b comes one full length of 84
    // later.
    EXPECT_EQ(frameOf("k:/b"), QRect(184 + 84, 0, 84, 92));
}

TEST_F(DockViewTest, RightClickOnTheBackgroundAsksForTheOptionsMenu) {
    show({});
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(46, 30));
    QApplication::sendEvent(&view, &event);
    EXPECT_EQ(host.menusAsked, 1);
}

// The target found on entering is remembered until the drop, so an update that removes that tile
// must forget it too. Otherwise a would be grouped with a tile no longer shown. The update leaves
// the store alone, which is why b is still in it at the end.
TEST_F(DockViewTest, ATileThatLeavesTheDockIsNoLongerADropTarget) {
    const QString a = file("a"), b = file("b");
    keep({a, b});
    const auto data = dragTile(a);
    const QPoint middleOfB(46, 42 + 74 + 37);
    QDragEnterEvent enter(middleOfB, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    ASSERT_TRUE(view.tile("k:" + b)->dropTarget());

    view.update({entry(a)});
    QDropEvent drop(QPointF(middleOfB), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(host.edits.isEmpty());
    EXPECT_EQ(host.folders.paths(), QStringList({a, b}));
}

} // namespace
