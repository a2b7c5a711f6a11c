#include "browser/BrowserPanel.h"
#include "BrowserRig.h"
#include "FakeBrowserDock.h"
#include "FakeDesktop.h"
#include "FakeFileActions.h"
#include "FakePreview.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "RecordingWorkspace.h"
#include "browser/Column.h"
#include "browser/KeyTable.h"
#include "browser/Sorting.h"
#include "groups/GroupStore.h"
#include "model/Settings.h"
#include "panels/FloatingPanel.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A browser beside a dock on the right edge of a 1440 × 900 screen, over a folder with three
// folders (A, B, C, each holding one file) and two files.
class BrowserPanelTest : public testing::Test, protected BrowserRig {
protected:
    void SetUp() override {
        for (const char* d : {"A", "B", "C"}) {
            QDir().mkpath(tmp.filePath(QStringLiteral("top/%1").arg(d)));
            write(QStringLiteral("top/%1/inside.txt").arg(d), 1);
        }
        write("top/big.txt", 5000);
        write("top/small.txt", 10);
        auto p = std::make_unique<FakePreview>();
        preview = p.get();
        browser = std::make_unique<BrowserPanel>(dock, services(std::move(p)));
    }

    void write(const QString& rel, int bytes) {
        QFile f(tmp.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
    }

    QString top() const { return tmp.filePath("top"); }
    Column& column(size_t i) const { return *browser->columns().at(i); }
    QStringList names(const Column& c) const {
        QStringList out;
        for (const BrowserRow& r : c.rows())
            out << r.name;
        return out;
    }
    // Opens `folder` from its tile; the listing arrives at once.
    void open(const QString& folder) {
        browser->toggle(folder, tile);
        listQueue.drain();
    }
    void open() { open(top()); }
    // Search results for items under top, in the order given.
    void search(const QString& query, const QStringList& rels, int total) {
        std::vector<SearchItem> items;
        for (const QString& rel : rels) {
            const QString path = tmp.filePath("top/" + rel);
            const QString name = rel.section(u'/', -1);
            items.push_back({path, name, SearchIndex::fold(name), QFileInfo(path).isDir()});
        }
        browser->showSearch(query, items, total, field);
    }
    void setModified(const QString& rel, qint64 seconds) {
        // Folders too, which QFile cannot open.
        const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(tmp.filePath(rel)).constData(), times, 0),
                  0);
    }
    void press(Column& c, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&c.table(), Qt::Key(key), mods);
    }
    void select(Column& c, int row) {
        c.table().selectionModel()->setCurrentIndex(c.table().model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect);
    }

    const Rect tile{1350, 500, 80, 60};
    const Rect field{1350, 600, 80, 24};
    QTemporaryDir tmp;
    FakePreview* preview = nullptr;
    std::unique_ptr<BrowserPanel> browser;
};

TEST_F(BrowserPanelTest, AFolderTileOpensAColumnBesideTheDockAndTheSecondClickCloses) {
    open();
    ASSERT_EQ(browser->columns().size(), 1u);
    Column& c = column(0);
    EXPECT_EQ(names(c), QStringList({"A", "B", "C", "big.txt", "small.txt"}));
    EXPECT_EQ(c.title(), "top");
    EXPECT_EQ(c.status(), "3 folders, 2 files");
    // 5 rows × 26 + 72 = 202 tall, 8 points left of the dock, centred on the tile.
    EXPECT_EQ(c.panel().frame(), Rect(1036, 429, 300, 202));
    EXPECT_TRUE(c.panel().isVisible());
    EXPECT_TRUE(browser->isAnyOpen());
    EXPECT_GT(dock.panelsChangedCount, 0);

    browser->toggle(top(), tile);
    EXPECT_TRUE(browser->columns().empty());
    EXPECT_FALSE(browser->isAnyOpen());
}

// The header's button to the file manager shows its whole text, or its icon alone when the
// name is long; the title keeps the rest of the row.
TEST_F(BrowserPanelTest, TheFileManagerButtonShowsItsWholeTextOrItsIconAlone) {
    const std::vector<std::pair<QString, Qt::ToolButtonStyle>> cases = {
        {QStringLiteral("Files"), Qt::ToolButtonTextBesideIcon},
        {QStringLiteral("A File Manager With A Very Long Name"), Qt::ToolButtonIconOnly},
    };
    for (const auto& [name, style] : cases) {
        workspace.fileManager = name;
        open();
        const Column& c = column(0);
        const QString tip = QStringLiteral("Open this folder in ") + name;
        QToolButton* button = nullptr;
        for (QToolButton* b : c.panel().findChildren<QToolButton*>())
            if (b->toolTip() == tip)
                button = b;
        ASSERT_TRUE(button) << name.toStdString();
        const QFontMetrics metrics(button->font());
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            EXPECT_GE(button->width(), metrics.horizontalAdvance(button->text()))
                << name.toStdString();
        EXPECT_EQ(button->toolButtonStyle(), style) << name.toStdString();
        const QLabel* title = nullptr;
        for (const QLabel* l : c.panel().findChildren<QLabel*>())
            if (l->text() == c.title())
                title = l;
        ASSERT_TRUE(title);
        EXPECT_LE(title->geometry().right(), button->geometry().left()) << name.toStdString();
        EXPECT_GE(title->width(), c.panel().width() / 3) << name.toStdString();
        browser->closeAll();
    }
}

TEST_F(BrowserPanelTest, StatusOfEmptyAndMissingFolders) {
    QDir().mkpath(tmp.filePath("empty"));
    open(tmp.filePath("empty"));
    EXPECT_EQ(column(0).status(), "Empty folder");
    // 2 rows at least: 124, raised to 130.
    EXPECT_EQ(column(0).panel().frame().height(), 130);
    open(tmp.filePath("gone"));
    EXPECT_EQ(column(0).status(), "Not available - is its drive connected?");
    open(tmp.filePath("top/A"));
    EXPECT_EQ(column(0).status(), "1 file");
    // A folder that turned into a file is not an empty folder.
    open(tmp.filePath("top/big.txt"));
    EXPECT_EQ(column(0).status(), "Cannot read this folder");
}

TEST_F(BrowserPanelTest, RightOpensAFolderLeftGoesBackEscapeClosesAll) {
    open();
    select(column(0), 1);
    press(column(0), Qt::Key_Right);
    ASSERT_EQ(browser->columns().size(), 2u);
    EXPECT_EQ(column(1).folder(), top() + "/B");
    EXPECT_EQ(column(0).expandedRow(), 1);
    // The keyboard's first row is selected once the rows arrive.
    EXPECT_TRUE(column(1).selectedRows().empty());
    listQueue.drain();
    // With the dock on the right the child opens on the parent's left.
    EXPECT_EQ(column(1).panel().frame().maxX(), column(0).panel().frame().minX() - 2);
    EXPECT_EQ(column(1).selectedRows(), std::vector<int>{0});

    press(column(1), Qt::Key_Left);
    EXPECT_EQ(browser->columns().size(), 1u);
    EXPECT_EQ(column(0).expandedRow(), std::nullopt);
    // Left in the first column does nothing without a preview.
    press(column(0), Qt::Key_Left);
    EXPECT_EQ(browser->columns().size(), 1u);

    select(column(0), 3);
    press(column(0), Qt::Key_Return);
    EXPECT_EQ(fileActions.calls, QStringList{"open " + top() + "/big.txt"});

    press(column(0), Qt::Key_Escape);
    EXPECT_TRUE(browser->columns().empty());
}

TEST_F(BrowserPanelTest, AFolderIsListedOffTheMainThreadAndItsColumnGrowsWhenTheRowsArrive) {
    browser->toggle(top(), tile);
    ASSERT_EQ(browser->columns().size(), 1u);
    Column& c = column(0);
    // Shown at once, empty, saying why.
    EXPECT_TRUE(c.panel().isVisible());
    EXPECT_TRUE(c.isListing());
    EXPECT_TRUE(c.rows().empty());
    EXPECT_EQ(c.title(), "top");
    EXPECT_EQ(c.status(), "Loading…");
    EXPECT_EQ(listQueue.pending(), 1);
    // Keys before the rows are there do nothing.
    press(c, Qt::Key_Down);
    press(c, Qt::Key_Right);
    EXPECT_EQ(browser->columns().size(), 1u);

    listQueue.drain();
    EXPECT_FALSE(c.isListing());
    EXPECT_EQ(names(c), QStringList({"A", "B", "C", "big.txt", "small.txt"}));
    EXPECT_EQ(c.status(), "3 folders, 2 files");
    // Placed for its five rows as if they had been there from the start.
    EXPECT_EQ(c.panel().frame(), Rect(1036, 429, 300, 202));
}

TEST_F(BrowserPanelTest, ALateListingForAClosedColumnIsDropped) {
    // Listed, but the column closes and another folder opens before the rows are handed over.
    browser->toggle(top(), tile);
    std::deque<SerialQueue::Continuation> late = listQueue.runWork();
    ASSERT_EQ(late.size(), 1u);
    browser->toggle(top() + "/A", tile);
    for (const SerialQueue::Continuation& c : late)
        c();
    ASSERT_EQ(browser->columns().size(), 1u);
    EXPECT_EQ(column(0).folder(), top() + "/A");
    EXPECT_TRUE(column(0).rows().empty());
    EXPECT_EQ(column(0).status(), "Loading…");
    listQueue.drain();
    EXPECT_EQ(names(column(0)), QStringList({"inside.txt"}));

    // A child column left before its listing came: the work is not even started.
    open();
    select(column(0), 1);
    press(column(0), Qt::Key_Right);
    ASSERT_EQ(browser->columns().size(), 2u);
    press(column(1), Qt::Key_Left);
    EXPECT_EQ(listQueue.pending(), 0);
    listQueue.drain();
    EXPECT_EQ(browser->columns().size(), 1u);

    // Everything closed while listing.
    browser->closeAll();
    browser->toggle(top(), tile);
    late = listQueue.runWork();
    browser->closeAll();
    for (const SerialQueue::Continuation& c : late)
        c();
    EXPECT_FALSE(browser->isAnyOpen());
}

TEST_F(BrowserPanelTest, ASortChosenWhileListingOrdersTheRowsThatArrive) {
    browser->toggle(top(), tile);
    Sorting::setFoldersOnTop(defaults, false);
    column(0).setSort(SortKey::size);
    listQueue.drain();
    EXPECT_EQ(names(column(0)), QStringList({"big.txt", "small.txt", "A", "B", "C"}));
    EXPECT_EQ(column(0).status(), "3 folders, 2 files · by Size");
}

TEST_F(BrowserPanelTest, RestingOnAFolderRowOpensItMovingOnDoesNot) {
    open();
    Column& c = column(0);
    c.hovered(0);
    clock.advance(0.1);
    c.hovered(1);
    clock.advance(0.1);
    c.hovered(2);
    clock.advance(0.19);
    EXPECT_EQ(browser->columns().size(), 1u);
    clock.advance(0.01);
    ASSERT_EQ(browser->columns().size(), 2u);
    EXPECT_EQ(column(1).folder(), top() + "/C");
    // Resting on a file closes the deeper columns.
    c.hovered(4);
    clock.advance(0.2);
    EXPECT_EQ(browser->columns().size(), 1u);
    EXPECT_EQ(c.expandedRow(), std::nullopt);
    // The pointer over a row's place in the list is a rest on that row.
    c.panel().show();
    const QPointF at = c.table().visualRect(c.table().model()->index(1, 0)).center();
    QMouseEvent move(QEvent::MouseMove, at, c.table().viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c.table().viewport(), &move);
    clock.advance(0.2);
    ASSERT_EQ(browser->columns().size(), 2u);
    EXPECT_EQ(column(1).folder(), top() + "/B");
    browser->collapse(c);
    // Leaving the list cancels a pending expansion.
    c.hovered(0);
    c.pointerLeft();
    clock.advance(1);
    EXPECT_EQ(browser->columns().size(), 1u);
}

TEST_F(BrowserPanelTest, ArrowKeysPreviewFilesAtOnceAndOpenFoldersAfterAPause) {
    open();
    Column& c = column(0);
    // The first arrow press selects the first row.
    press(c, Qt::Key_Down);
    EXPECT_EQ(c.selectedRows(), std::vector<int>{0});
    select(c, 2);
    press(c, Qt::Key_Down);
    EXPECT_EQ(preview->shown, top() + "/big.txt");
    press(c, Qt::Key_Up);
    EXPECT_EQ(browser->columns().size(), 1u);
    clock.advance(0.2);
    ASSERT_EQ(browser->columns().size(), 2u);
    EXPECT_EQ(column(1).folder(), top() + "/C");
}

TEST_F(BrowserPanelTest, SeveralSelectedRowsShowTheirCountThenTheGrid) {
    open();
    Column& c = column(0);
    QTest::mouseClick(c.table().viewport(), Qt::LeftButton, Qt::NoModifier,
                      c.table().visualRect(c.table().model()->index(3, 0)).center());
    EXPECT_EQ(preview->shown, top() + "/big.txt");
    // Beside the column, away from the dock, tops aligned.
    EXPECT_EQ(preview->shownAt, (Point{1036 - 8 - 540, 631 - 470}));
    QTest::mouseClick(c.table().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      c.table().visualRect(c.table().model()->index(4, 0)).center());
    QTest::mouseClick(c.table().viewport(), Qt::LeftButton, Qt::ControlModifier,
                      c.table().visualRect(c.table().model()->index(0, 0)).center());
    EXPECT_EQ(c.status(), "3 selected · drag them, or right-click for all");
    clock.advance(0.7);
    EXPECT_TRUE(preview->shownMany.isEmpty());
    clock.advance(0.05);
    EXPECT_EQ(preview->shownMany,
              QStringList({top() + "/A", top() + "/big.txt", top() + "/small.txt"}));
    // Ctrl+A selects everything.
    press(c, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(c.status(), "5 selected · drag them, or right-click for all");
}

TEST_F(BrowserPanelTest, ResortingKeepsTheExpandedRow) {
    open();
    browser->expand(column(0), 1, false);
    ASSERT_EQ(browser->columns().size(), 2u);
    Sorting::setFoldersOnTop(defaults, false);
    column(0).setSort(SortKey::size);
    // Files by size first, then the folders (no size) by name.
    EXPECT_EQ(names(column(0)), QStringList({"big.txt", "small.txt", "A", "B", "C"}));
    EXPECT_EQ(column(0).expandedRow(), 3);
    EXPECT_EQ(column(0).selectedRows(), std::vector<int>{3});
    EXPECT_EQ(column(0).status(), "3 folders, 2 files · by Size");
    EXPECT_EQ(Sorting::folderKey(defaults), SortKey::size);
}

TEST_F(BrowserPanelTest, SortByMenuAndItsKeys) {
    open();
    Column& c = column(0);
    std::unique_ptr<QMenu> menu = c.sortMenu();
    QStringList items;
    for (const QAction* a : menu->actions())
        items << (a->isSeparator()
                      ? QStringLiteral("-")
                      : a->text() + (a->isChecked() ? " ✓" : "") + " " + a->shortcut().toString());
    EXPECT_EQ(items,
              QStringList({"Sort By ", "Name ✓ Meta+Ctrl+Alt+1", "Kind Meta+Ctrl+Alt+2",
                           "Date Last Opened Meta+Ctrl+Alt+3", "Date Added Meta+Ctrl+Alt+4",
                           "Date Modified Meta+Ctrl+Alt+5", "Date Created ", "Size Meta+Ctrl+Alt+6",
                           "Tags Meta+Ctrl+Alt+7", "-", "Keep Folders on Top ✓ "}));
    EXPECT_FALSE(menu->actions().front()->isEnabled());

    const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    press(c, Qt::Key_8, all);
    EXPECT_EQ(Sorting::folderKey(defaults), SortKey::name);
    press(c, Qt::Key_6, all);
    EXPECT_EQ(Sorting::folderKey(defaults), SortKey::size);
    EXPECT_EQ(c.status(), "3 folders, 2 files · by Size");
    press(c, Qt::Key_1, all);
    EXPECT_EQ(Sorting::folderKey(defaults), SortKey::name);
    EXPECT_EQ(c.status(), "3 folders, 2 files");

    // Keep Folders on Top, unchecked: every column re-sorts.
    menu->actions().last()->trigger();
    EXPECT_FALSE(Sorting::foldersOnTop(defaults));
    EXPECT_EQ(names(c), QStringList({"A", "B", "big.txt", "C", "small.txt"}));
}

TEST_F(BrowserPanelTest, RowsAreDrawnWithTheSelectionInTheAccentColour) {
    open();
    Column& c = column(0);
    select(c, 1);
    c.panel().show();
    // The column is not the active window here; the selection keeps the accent colour.
    const QImage image = c.table().viewport()->grab().toImage();
    const QRect selected = c.table().visualRect(c.table().model()->index(1, 0));
    const QRect plain = c.table().visualRect(c.table().model()->index(2, 0));
    EXPECT_EQ(selected.height(), 26);
    const QColor accent = c.table().palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(image.pixelColor(selected.left() + 4, selected.center().y()), accent);
    EXPECT_NE(image.pixelColor(plain.left() + 4, plain.center().y()), accent);
}

TEST_F(BrowserPanelTest, ClicksOutsideTheProgramsPanelsClose) {
    open();
    // A press on the column itself is the program's own.
    const Rect f = column(0).panel().frame();
    column(0).panel().show();
    browser->pointerPressed({PointerEvent::Kind::leftDown, Point{f.midX(), f.midY()}});
    EXPECT_EQ(browser->columns().size(), 1u);
    browser->pointerPressed({PointerEvent::Kind::leftDown, Point{100, 100}});
    EXPECT_TRUE(browser->columns().empty());
}

TEST_F(BrowserPanelTest, SearchResultsShowInAColumnOfTheirOwnBesideTheDock) {
    dock.kept = {top()};
    open();
    search("i", {"A/inside.txt", "B", "big.txt"}, 3);
    ASSERT_EQ(browser->columns().size(), 1u);
    Column& c = column(0);
    EXPECT_TRUE(browser->isSearch());
    EXPECT_TRUE(c.isSearch());
    EXPECT_EQ(browser->anchorPath(), std::nullopt);
    EXPECT_EQ(c.title(), "“i”");
    EXPECT_EQ(c.status(), "3 matches");
    EXPECT_EQ(names(c), QStringList({"inside.txt", "B", "big.txt"}));
    std::vector<std::optional<QString>> details;
    for (const BrowserRow& r : c.rows())
        details.push_back(r.detail);
    EXPECT_EQ(details, (std::vector<std::optional<QString>>{"top › A", "top", "top"}));
    // 3 rows × 38 + 72 = 186 tall, left of the dock, centred on the search field.
    EXPECT_EQ(c.panel().frame(), Rect(1036, 519, 300, 186));
    EXPECT_TRUE(c.panel().isVisible());
    // The keyboard stays in the search field.
    EXPECT_FALSE(c.panel().isActiveWindow());

    // Later results update the same column and size it again.
    search("in", {"A/inside.txt"}, 1);
    ASSERT_EQ(browser->columns().size(), 1u);
    EXPECT_EQ(&column(0), &c);
    EXPECT_EQ(c.title(), "“in”");
    EXPECT_EQ(c.status(), "1 match");
    EXPECT_EQ(c.panel().frame().height(), 148);
    search("inx", {}, 0);
    EXPECT_EQ(c.status(), "No match in the dock's folders");
    search("i", {"B", "big.txt"}, 1532);
    EXPECT_EQ(c.status(), "First 2 of 1532 - type more to narrow it down");

    // A folder tile replaces the search column.
    open();
    EXPECT_FALSE(browser->isSearch());
    EXPECT_EQ(column(0).title(), "top");
}

TEST_F(BrowserPanelTest, SearchStatusWhileTheIndexIsListing) {
    searchIndex.rebuild({top()});
    ASSERT_TRUE(searchIndex.isBuilding());
    search("big", {}, 0);
    EXPECT_EQ(column(0).status(), "Listing your folders… results in a moment");
}

TEST_F(BrowserPanelTest, SearchRowsAreDrawnTallerWithTheirLocation) {
    dock.kept = {top()};
    search("i", {"A/inside.txt", "B"}, 2);
    Column& c = column(0);
    c.panel().show();
    const QRect first = c.table().visualRect(c.table().model()->index(0, 0));
    EXPECT_EQ(first.height(), 38);
    // The location line darkens pixels in the row's lower half, right of the 28-point icon.
    const QImage image = c.table().viewport()->grab().toImage();
    const QColor blank = image.pixelColor(first.right() - 2, first.top() + 1);
    int inked = 0;
    for (int x = 44; x < 100; ++x)
        for (int y = first.center().y() + 2; y < first.bottom() - 1; ++y)
            inked += image.pixelColor(x, y) != blank;
    EXPECT_GT(inked, 10);
    // The name is drawn in the plate's text colour, light or dark with the palette.
    const QColor text = c.panel().palette().color(QPalette::Text);
    int named = 0;
    for (int x = 44; x < 100; ++x)
        for (int y = first.top() + 2; y < first.center().y(); ++y) {
            const QColor p = image.pixelColor(x, y);
            named += p.alpha() > 200 && std::abs(p.lightness() - text.lightness()) < 40;
        }
    EXPECT_GT(named, 5);
}

TEST_F(BrowserPanelTest, SortingSearchResultsAndBackToRelevanceRestoresTheRanking) {
    setModified("top/big.txt", 2'000'000'000);
    setModified("top/small.txt", 1'900'000'000);
    QDir().mkpath(tmp.filePath("top/A"));
    setModified("top/A", 1'000'000'000);
    search("s", {"small.txt", "A", "big.txt"}, 3);
    Column& c = column(0);
    std::unique_ptr<QMenu> menu = c.sortMenu();
    EXPECT_EQ(menu->actions().at(1)->text(), "Relevance");
    EXPECT_TRUE(menu->actions().at(1)->isChecked());

    c.setSort(SortKey::modified);
    EXPECT_EQ(names(c), QStringList({"A", "big.txt", "small.txt"}));
    EXPECT_EQ(c.status(), "3 matches · by Date Modified");
    EXPECT_EQ(Sorting::searchKey(defaults), SortKey::modified);
    EXPECT_EQ(Sorting::folderKey(defaults), SortKey::name);
    c.setSort(SortKey::relevance);
    // Ranked folders are not put on top.
    EXPECT_EQ(names(c), QStringList({"small.txt", "A", "big.txt"}));
    EXPECT_EQ(c.status(), "3 matches");
}

TEST_F(BrowserPanelTest, SearchRowsBehaveLikeFolderRows) {
    search("a", {"A", "big.txt"}, 2);
    // Down in the search field moves into the list; Return there opens the folder.
    browser->focusList();
    EXPECT_EQ(column(0).selectedRows(), std::vector<int>{0});
    press(column(0), Qt::Key_Return);
    ASSERT_EQ(browser->columns().size(), 2u);
    listQueue.drain();
    EXPECT_EQ(column(1).folder(), tmp.filePath("top/A"));
    EXPECT_EQ(names(column(1)), QStringList({"inside.txt"}));
    // The child sits beside the search column, its first row level with the clicked one.
    EXPECT_EQ(column(1).panel().frame().maxX(), column(0).panel().frame().minX() - 2);
    press(column(1), Qt::Key_Left);
    EXPECT_EQ(browser->columns().size(), 1u);

    // Return in the search field opens the first result.
    browser->openFirst();
    EXPECT_EQ(browser->columns().size(), 2u);
    // New results close the columns opened from the old ones.
    search("b", {"big.txt"}, 1);
    EXPECT_EQ(browser->columns().size(), 1u);
    select(column(0), 0);
    press(column(0), Qt::Key_Return);
    EXPECT_EQ(fileActions.calls, QStringList({"open " + tmp.filePath("top/big.txt")}));
}

// One file of a selection shown large: a right-click on a file outside the selection selects
// it alone, and the preview follows.
TEST_F(BrowserPanelTest, ARightClickOnAnotherRowMovesThePreviewFromTheSelection) {
    write("top/tiny.txt", 1);
    open();
    Column& c = column(0);
    const auto click = [&](int row, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(c.table().viewport(), button, mods,
                          c.table().visualRect(c.table().model()->index(row, 0)).center());
    };
    click(3, Qt::LeftButton, Qt::NoModifier);
    click(4, Qt::LeftButton, Qt::ControlModifier);
    clock.advance(1);
    ASSERT_TRUE(preview->grid);
    // The preview's own click on one of the grid: large, the way back to the grid kept.
    preview->grid = false;
    preview->shown = top() + "/small.txt";
    click(5, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(c.selectedPaths(), QStringList{top() + "/tiny.txt"});
    EXPECT_EQ(preview->shown, top() + "/tiny.txt");
    EXPECT_TRUE(preview->shownMany.isEmpty());
}

// After a click on a preview control (or Escape in it) the keyboard is back in the column; a
// preview shown from a tile takes the keyboard itself.
TEST_F(BrowserPanelTest, TheKeyboardGoesBackToTheColumnOrToAPreviewFromATile) {
    open();
    Column& c = column(0);
    QTest::mouseClick(c.table().viewport(), Qt::LeftButton, Qt::NoModifier,
                      c.table().visualRect(c.table().model()->index(3, 0)).center());
    // The click went to a control of another window, which took the keyboard.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_TRUE(preview->onKeyboardBack);
    preview->onKeyboardBack();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&c.panel()));
    EXPECT_TRUE(c.table().hasFocus());

    browser->closeAll();
    preview->calls.clear();
    browser->togglePreview(top() + "/big.txt", Rect(1350, 500, 80, 60));
    EXPECT_EQ(preview->calls, QStringList({"show " + top() + "/big.txt", "focus"}));
    preview->calls.clear();
    preview->onKeyboardBack();
    EXPECT_EQ(preview->calls, QStringList{"focus"});
}

} // namespace
