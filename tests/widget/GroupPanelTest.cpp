/*
 * Runs a group's panel as the application does, opened by BrowserPanel from a dock tile and fed by
 * the real GroupStore. A change in the store reaches the open panel without help from the test,
 * and a click on a cell goes on to the file actions, the preview, a column or the dialog, mostly
 * fakes that record it. Time moves when the test advances the manual clock, and folder listings
 * wait in a queue to be drained. Cells follow the order of the group's items, with the "Add" cell
 * last.
 */
#include "browser/GroupPanel.h"
#include "BrowserRig.h"
#include "Contrast.h"
#include "FakeBrowserDock.h"
#include "FakeDesktop.h"
#include "FakeFileActions.h"
#include "FakePreview.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "RecordingWorkspace.h"
#include "browser/AddItemsDialog.h"
#include "browser/BrowserPanel.h"
#include "browser/Column.h"
#include "browser/GroupCell.h"
#include "browser/GroupGrid.h"
#include "groups/GroupStore.h"
#include "model/Settings.h"
#include "panels/FloatingPanel.h"
#include "platform/ColorScheme.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A group of a folder, a file and an application, opened from a tile of a dock on the right
// edge of a 1440 × 900 screen.
class GroupPanelTest : public testing::Test, protected BrowserRig {
protected:
    // new.txt exists but stays out of the group, as the file for tests to add. The final ASSERT
    // matters because panel() dereferences the group, and a fatal failure in SetUp keeps the test
    // body from running.
    void SetUp() override {
        QDir().mkpath(path("Projects"));
        touch("notes.txt");
        touch("editor.desktop");
        touch("new.txt");
        id = groups.create("Work", {path("Projects"), path("notes.txt"), path("editor.desktop")})
                 .value();
        auto p = std::make_unique<FakePreview>();
        // Kept before the browser takes ownership; the pointer is good for as long as the browser
        // lives.
        preview = p.get();
        browser = std::make_unique<BrowserPanel>(dock, services(std::move(p)));
        browser->toggleGroup(id, tile, false);
        ASSERT_NE(browser->group(), nullptr);
    }

    QString path(const QString& rel) const { return tmp.filePath(rel); }
    // Opening for writing creates an empty file, or empties an existing one. A failed ASSERT
    // leaves this function but not its caller.
    void touch(const QString& rel) const {
        QFile f(path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Valid only while the group is open. After a close and reopen, call it again instead of
    // keeping the reference.
    GroupPanel& panel() const { return *browser->group(); }
    // In the starting group 0 is Projects, 1 notes.txt, 2 editor.desktop and 3 "Add"; an index
    // past the end throws. Fetch the cell again after the items change.
    GroupCell& cell(int i) const { return *panel().grid().cells().at(size_t(i)); }
    // Read from the store rather than the cells, so it shows what was saved.
    QStringList items() const { return groups.group(id)->items; }

    // Drags the files over the grid and drops them; true when the drop was taken.
    bool drop(const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        GroupGrid& grid = panel().grid();
        // The drag has to be offered first, since Qt delivers no drop to a widget that refused the
        // enter event. Stopping at a refusal mirrors that.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&grid, &enter);
        if (!enter.isAccepted())
            return false;
        EXPECT_TRUE(grid.isDropping());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &dropped);
        EXPECT_FALSE(grid.isDropping());
        return dropped.isAccepted();
    }

    // Ends the panel's glides where they are going.
    void finishGlides() const {
        // These animations run on Qt's own timer, which the manual clock does not move. Setting
        // the time to the full duration applies the end position at once.
        for (auto* glide : panel().panel().findChildren<QPropertyAnimation*>())
            glide->setCurrentTime(glide->duration());
    }

    // Its centre is at y 540, the level on which the panel is centred.
    const Rect tile{1350, 500, 80, 80};
    QTemporaryDir tmp;
    FakePreview* preview = nullptr;
    // Declared after tmp, and with the rig in a base class, so the browser is destroyed before the
    // folder and the services it uses.
    std::unique_ptr<BrowserPanel> browser;
    QString id;
};

TEST_F(GroupPanelTest, TheTileOpensTheGroupBesideTheDockAndTheSecondClickCloses) {
    // Three items and the "Add" cell: one row of four, 8 points left of the dock, centred on
    // the tile.
    EXPECT_EQ(panel().panel().frame(), Rect(1344 - 8 - 372, 540 - 77, 372, 154));
    EXPECT_TRUE(panel().panel().isVisible());
    EXPECT_EQ(panel().titleField().text(), "Work");
    // Stops here on a wrong count, before cell(3) is read.
    ASSERT_EQ(panel().grid().cells().size(), 4u);
    EXPECT_EQ(cell(1).name(), "notes.txt");
    EXPECT_EQ(cell(3).name(), "Add");
    EXPECT_FALSE(cell(3).path());
    // The cells are 86 × 94, so the fourth starts at x 258 and the row is 344 wide. The panel's
    // 372 × 154 leaves 28 across and 60 down for everything around the grid.
    EXPECT_EQ(cell(3).geometry(), QRect(3 * 86, 0, 86, 94));
    EXPECT_TRUE(browser->isAnyOpen());

    browser->toggleGroup(id, tile, false);
    EXPECT_EQ(browser->group(), nullptr);
    EXPECT_FALSE(browser->isAnyOpen());
}

TEST_F(GroupPanelTest, ThePanelGrowsDownwardsFromItsTopWhenItemsJoin) {
    const Rect before = panel().panel().frame();
    groups.add(id, {path("new.txt")});
    const Rect after = panel().panel().frame();
    // The fifth cell starts a second row, which adds 94 to the height: 154 + 94 = 248.
    EXPECT_EQ(after.size, (Size{372, 248}));
    // With y growing upwards, maxY is the top edge. It stays at 617 while the lower edge goes from
    // 463 to 369.
    EXPECT_EQ(after.maxY(), before.maxY());
    EXPECT_EQ(panel().grid().cells().size(), 5u);
}

TEST_F(GroupPanelTest, RenamingCommitsTrimmedTextAndRevertsAnEmptyOne) {
    struct Case {
        const char* typed;
        // The order matters: the first case renames the group to "Reading", and the blank ones
        // must then fall back to that name and not to "Work".
        const char* shown;
    } cases[] = {{"  Reading \n", "Reading"}, {"   ", "Reading"}, {"", "Reading"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        panel().titleField().setText(c.typed);
        // setText does not emit editingFinished, so the end of the edit is signalled by hand.
        Q_EMIT panel().titleField().editingFinished();
        EXPECT_EQ(groups.group(id)->name, "Reading");
        EXPECT_EQ(panel().titleField().text(), c.shown);
    }
}

TEST_F(GroupPanelTest, ReloadingWhileTheNameIsEditedKeepsTheTypedText) {
    panel().beginRename();
    // A field gets keyboard focus only once its window is active, so the checks below have to wait
    // for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel().panel()));
    ASSERT_TRUE(panel().titleField().hasFocus());
    EXPECT_EQ(panel().titleField().selectedText(), "Work");
    panel().titleField().setText("Half typ");
    // The new item makes the panel reload, and a reload that filled in the stored name would put
    // "Work" over the half-typed text.
    groups.add(id, {path("new.txt")});
    EXPECT_EQ(panel().titleField().text(), "Half typ");
}

TEST_F(GroupPanelTest, ADropAddsNewFilesAndRefusesPresentOrMissingOnes) {
    EXPECT_FALSE(drop({path("notes.txt")})) << "already in the group";
    EXPECT_FALSE(drop({path("gone.txt")})) << "missing";
    // Each file is unusable for its own reason, so the drop as a whole is refused.
    EXPECT_FALSE(drop({path("notes.txt"), path("gone.txt")}));
    EXPECT_EQ(items().size(), 3);
    // One usable file is enough for the drop to be taken. The one already present is skipped, and
    // the trailing slash is dropped before the path is stored.
    EXPECT_TRUE(drop({path("notes.txt"), path("new.txt") + "/"}));
    EXPECT_EQ(items().last(), path("new.txt"));
    EXPECT_EQ(items().size(), 4);
}

TEST_F(GroupPanelTest, ClicksOpenBrowseOrPreviewByKind) {
    // The cell was made while the file existed, so the click has to notice by itself that it is
    // gone.
    QFile::remove(path("notes.txt"));
    panel().clicked(cell(1));
    EXPECT_EQ(workspace.calls, QStringList{"beep"}) << "a missing item beeps";
    touch("notes.txt");
    groups.add(id, {}); // redraws the cells
    panel().clicked(cell(2));
    EXPECT_EQ(fileActions.calls, QStringList{"open " + path("editor.desktop")})
        << "the file actions decide whether it may start";
    panel().clicked(cell(1));
    EXPECT_EQ(preview->path(), path("notes.txt"));
    EXPECT_TRUE(preview->isVisible());
    // A folder opens a column and puts the preview of the previous click away.
    panel().clicked(cell(0));
    ASSERT_EQ(browser->columns().size(), 1u);
    EXPECT_EQ(browser->columns().front()->folder(), path("Projects"));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_NE(browser->group(), nullptr) << "the group stays open beside its column";
    // The listing is still waiting in the queue; it is run before the column's frame is measured.
    listQueue.drain();
    // Left of the group panel, away from the dock.
    EXPECT_LE(browser->columns().front()->panel().frame().maxX(), panel().panel().frame().minX());
}

TEST_F(GroupPanelTest, RemoveFromGroupRemoves) {
    EXPECT_EQ(panel().menuFor(cell(3)), nullptr) << "the Add cell has no menu";
    // menuFor builds the menu without showing it and hands over ownership, so an action can be
    // triggered directly.
    const std::unique_ptr<QMenu> menu = panel().menuFor(cell(1));
    ASSERT_TRUE(menu);
    QAction* remove = menu->actions().last();
    EXPECT_EQ(remove->text(), "Remove from Group");
    remove->trigger();
    EXPECT_EQ(items(), QStringList({path("Projects"), path("editor.desktop")}));
}

TEST_F(GroupPanelTest, TheDialogAddsNewItemsWhichFlashForTwoAndAHalfSeconds) {
    panel().clicked(cell(3));
    AddItemsDialog* dialog = panel().dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), "/usr/share/applications");
    EXPECT_EQ(dialog->windowTitle(), "Choose apps, folders or files to add to \u201cWork\u201d.");
    EXPECT_FALSE(dialog->isModal());
    // What the group holds cannot be chosen again, except a folder, to look inside.
    dialog->setDirectory(tmp.path());
    // The dialog's own rules sit in a proxy over Qt's file system model, so an item's flags have
    // to be asked of the proxy, with the index mapped from the source.
    QAbstractProxyModel* view = dialog->proxyModel();
    ASSERT_NE(view, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(view->sourceModel());
    ASSERT_NE(files, nullptr);
    const auto enabled = [&](const QString& p) {
        return view->flags(view->mapFromSource(files->index(p))).testFlag(Qt::ItemIsEnabled);
    };
    EXPECT_FALSE(enabled(path("notes.txt")));
    EXPECT_TRUE(enabled(path("Projects")));
    EXPECT_TRUE(enabled(path("new.txt")));
    // While the dialog is up, both the browser and the dock count it as open; accepting it must
    // clear both.
    EXPECT_TRUE(browser->dialogOpen());
    EXPECT_TRUE(dock.menuOpen);
    // Qt gives its file name field this object name, and a full path typed there works from any
    // folder.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path("new.txt"));
    dialog->accept();
    EXPECT_FALSE(browser->dialogOpen());
    EXPECT_FALSE(dock.menuOpen);
    EXPECT_EQ(items().last(), path("new.txt"));
    clock.runDue();
    // The new item takes index 3 and pushes the "Add" cell to 4.
    GroupCell& added = cell(3);
    EXPECT_EQ(added.path(), path("new.txt"));
    EXPECT_TRUE(added.isFlashing());
    EXPECT_FALSE(cell(0).isFlashing());
    // 2.4 seconds is just short of the limit; the next 0.1 reaches 2.5, where the flash must
    // already be over.
    clock.advance(2.4);
    EXPECT_TRUE(added.isFlashing());
    clock.advance(0.1);
    EXPECT_FALSE(added.isFlashing());
}

TEST_F(GroupPanelTest, ThePanelStepsAsideFromTheDialogAndComesHome) {
    const Rect home = panel().panel().frame();
    panel().addItems();
    AddItemsDialog* dialog = panel().dialog();
    ASSERT_NE(dialog, nullptr);
    // Over the panel; there is room on its left only.
    dialog->setGeometry(700, 200, 700, 500);
    // The panel looks for the dialog at this interval on the manual clock, so one interval is
    // enough for it to start moving. It spans x 964 to 1336, within the dialog's 700 to 1400.
    clock.advance(GroupPanel::dodgeInterval);
    finishGlides();
    const Rect aside = panel().panel().frame();
    EXPECT_LT(aside.maxX(), home.minX()) << "moved to the dialog's left";
    // Closing the dialog starts a second glide, which has to be finished as well before the frame
    // is compared.
    dialog->reject();
    finishGlides();
    EXPECT_EQ(panel().panel().frame(), home);
}

TEST_F(GroupPanelTest, APressElsewhereClosesUnlessItStartsDraggingFilesToTheGroup) {
    enum class Drag { none, text, files, filesHeardOfBeforeThePress };
    const struct Case {
        const char* what;
        Drag drag;
        bool staysOpen;
    } cases[] = {
        {"a click", Drag::none, false},
        {"a drag of text", Drag::text, false},
        {"a drag of files", Drag::files, true},
        {"a drag of files heard of before its press", Drag::filesHeardOfBeforeThePress, true},
    };
    // Hands the fake desktop's presses on to the browser, which would not hear of them otherwise.
    desktop.onPointer = [&](const PointerEvent& e) { browser->pointerPressed(e); };
    desktop.placePointer(Point{100, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one browser. After a case that closes the group it is opened again,
        // while the last case carries on with the panel left open by the one before.
        if (!browser->group())
            browser->toggleGroup(id, tile, false);
        if (c.drag == Drag::filesHeardOfBeforeThePress) {
            // Here the drag is reported before the press that began it, and the panel must still
            // connect the two.
            desktop.pressLeftAfterItsDrag(true);
        } else {
            desktop.pressLeft();
            if (c.drag != Drag::none)
                desktop.beginDrag(c.drag == Drag::files);
        }
        // A press alone must not close the panel, because it may yet become a drag of files. The
        // choice falls once a later look at the button finds it released.
        clock.advance(BrowserPanel::buttonWatchInterval);
        EXPECT_NE(browser->group(), nullptr) << "open while the button is held";
        desktop.releaseLeft();
        clock.advance(BrowserPanel::buttonWatchInterval);
        EXPECT_EQ(browser->group() != nullptr, c.staysOpen);
    }
}

TEST_F(GroupPanelTest, ATagChangeShowsOnTheOpenPanel) {
    if (!tags.write(path("notes.txt"), {Tag{"Red", 6}}))
        GTEST_SKIP() << "no extended attributes here";
    // Writing the tag does not touch the open cell; tagsChanged is what makes it read the file
    // again.
    EXPECT_TRUE(cell(1).tags().isEmpty()) << "read when the panel opened";
    browser->tagsChanged(path("notes.txt"));
    ASSERT_EQ(cell(1).tags().size(), 1);
    EXPECT_EQ(cell(1).tags().front().name, "Red");
}

TEST_F(GroupPanelTest, DeletingTheGroupClosesItsPanel) {
    // The store alone is told. Afterwards panel() must not be used, as there is no group left to
    // dereference.
    groups.deleteGroup(id);
    EXPECT_EQ(browser->group(), nullptr);
    EXPECT_FALSE(browser->isAnyOpen());
}

TEST_F(GroupPanelTest, CellsDrawTheirIconNameAndTheDashedAddCell) {
    panel().panel().resize(panel().panel().size());
    const QImage add = cell(3).grab().toImage();
    const QImage item = cell(1).grab().toImage();
    // The plus sign through the middle of the "Add" box.
    const QColor centre = add.pixelColor(43, 34);
    // x 43 is the middle of the 86-wide cell.
    EXPECT_GT(centre.alpha(), 0);
    EXPECT_NE(add, item);
}

// The strongest contrast of any pixel in `area` against `plate`: that of the text's solid
// strokes.
double strongest(const QImage& image, const QRect& area, const QColor& plate) {
    // A ratio of 1 means two equal colours, so an area with nothing drawn in it yields 1 and fails
    // the threshold.
    double best = 1;
    // QRect's bottom and right are the last pixels inside it, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), plate));
    return best;
}

TEST_F(GroupPanelTest, TitleAndNamesAreReadableOnTheLightAndTheDarkPlate) {
    // The palette belongs to the whole application. Both variants are derived from this saved one,
    // so the light pass does not build on the dark one.
    const QPalette started = QApplication::palette();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(ColorScheme::palette(dark, started));
        // Lets the widgets take in the new palette before they are drawn.
        QApplication::processEvents();
        FloatingPanel& plate = panel().panel();
        const QImage whole = plate.grab().toImage();
        // The grid lets the plate show through, and the plate is of the palette's kind.
        const QColor background = whole.pixelColor(panel().grid().mapTo(&plate, QPoint(43, 90)));
        // The sampled point lies at y 90 of the first cell, just under the strip of its name, so
        // it shows the bare plate.
        EXPECT_EQ(background.lightness() < 128, dark);
        const QLineEdit& title = panel().titleField();
        EXPECT_GE(
            strongest(whole, QRect(title.mapTo(&plate, QPoint(0, 0)), title.size()), background),
            7.0);
        // The name under a cell's icon.
        const GroupCell& c = cell(1);
        // For a cell of 86 × 94 this is 78 wide and 20 high, from y 70.
        const QRect name(c.mapTo(&plate, QPoint(4, c.height() - 24)), QSize(c.width() - 8, 20));
        EXPECT_GE(strongest(whole, name, background), 7.0);
        // TENVO_SCREENSHOTS names a folder for pictures of the panel to look at.
        if (const QString dir = qEnvironmentVariable("TENVO_SCREENSHOTS"); !dir.isEmpty())
            whole.save(dir + (dark ? "/group-dark.png" : "/group-light.png"));
    }
    // The loop uses EXPECT rather than ASSERT, so a failed check does not skip this and leave
    // later tests with the wrong palette.
    QApplication::setPalette(started);
}

} // namespace
