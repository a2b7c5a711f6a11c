/*
 * Joins the real preview panel to the real browser and its column, with the rig and fakes around
 * them. Clicks and keys go to the column's table, and the preview follows the selection. Three
 * things hold it back until the test acts: the folder listing, the queues for PDF and decoding
 * work, and the clock that times the switch to the grid. The second test walks the accessible
 * elements of all three panels.
 */
#include "AccessibleTree.h"
#include "BrowserRig.h"
#include "FakeBrowserDock.h"
#include "FakeDesktop.h"
#include "FakeFileActions.h"
#include "FakeThumbnailer.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "RecordingWorkspace.h"
#include "TestFiles.h"
#include "TinyPdf.h"
#include "app/Accessibility.h"
#include "browser/BrowserPanel.h"
#include "browser/Column.h"
#include "browser/GroupPanel.h"
#include "browser/KeyTable.h"
#include "model/Settings.h"
#include "panels/FloatingPanel.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/linux/PdfModule.h"
#include "preview/PreviewGrid.h"
#include "preview/PreviewPanel.h"
#include "tags/Tags.h"

#include "groups/GroupStore.h"
#include "search/SearchIndex.h"

#include <QAccessible>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real preview beside a real column, over a folder of a 3-page PDF and two text files.
struct PreviewInBrowserTest : testing::Test {
    // The files must be on disk before the folder is opened, and the listing drained before a row
    // can be clicked. The rows are then a.pdf, b.txt and c.txt, from 0 to 2.
    PreviewInBrowserTest() {
        // As the application does before it makes any window.
        Accessibility::install();
        writeTestFile(tmp.filePath("a.pdf"), tinyPdf({{300, 400}, {300, 400}, {300, 400}}));
        writeTestFile(tmp.filePath("b.txt"), "b");
        writeTestFile(tmp.filePath("c.txt"), "c");
        auto owned = std::make_unique<PreviewPanel>(
            PreviewPanel::Services{rig.clock, rig.defaults, rig.desktop, rig.workspace, rig.tags,
                                   thumbnails, pdfQueue, pdfModule, decodeQueue, rig.fileActions});
        // The browser takes ownership in the next step, so this pointer lives only as long as the
        // browser.
        preview = owned.get();
        browser = std::make_unique<BrowserPanel>(rig.dock, rig.services(std::move(owned)));
        browser->toggle(tmp.path(), Rect(1350, 500, 80, 60));
        rig.listQueue.drain();
    }
    Column& column() const { return *browser->columns().front(); }
    // The click lands in the middle of the row's rectangle and goes to the viewport, which is
    // where a Qt item view takes mouse events.
    void click(int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(
            column().table().viewport(), Qt::LeftButton, mods,
            column().table().visualRect(column().table().model()->index(row, 0)).center());
    }

    QTemporaryDir tmp;
    BrowserRig rig;
    FakeThumbnailer thumbnails;
    ManualQueue pdfQueue, decodeQueue;
    // The module's path is supplied by the build through a macro.
    PdfModule pdfModule{{QStringLiteral(TENVO_PDF_MODULE)}};
    PreviewPanel* preview = nullptr;
    // Declared last so that it is destroyed first: the preview it owns was given the queues, the
    // PDF module, the thumbnailer and the rig's services.
    std::unique_ptr<BrowserPanel> browser;
};

TEST_F(PreviewInBrowserTest, AFileRowShowsItsPagesAndThreeSelectedRowsTheGridAfterAPause) {
    PreviewPanel& preview = *this->preview;
    Column& c = column();

    click(0, Qt::NoModifier);
    ASSERT_TRUE(preview.isVisible());
    // Work finished on one queue may post more on the other, so the two are drained in turn over
    // several rounds.
    for (int i = 0; i < 3; ++i) {
        pdfQueue.drain();
        decodeQueue.drain();
    }
    EXPECT_EQ(preview.pageField().text(), "Page 1 of 3");
    // Beside the column, away from the dock.
    EXPECT_EQ(preview.panel().frame().maxX(), c.panel().frame().minX() - 8);
    // The key goes to the column's table, not the preview, so pages can be turned without the list
    // losing focus.
    QTest::keyClick(&c.table(), Qt::Key_Right);
    EXPECT_EQ(preview.pageField().text(), "Page 2 of 3");

    // Control adds to the selection, so with the first click all three rows are selected.
    click(1, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    // The grid must wait for a pause: at 0.7 seconds it is not there yet, at 0.75 it is.
    rig.clock.advance(0.7);
    EXPECT_FALSE(preview.showingGrid());
    rig.clock.advance(0.05);
    EXPECT_TRUE(preview.showingGrid());
    EXPECT_EQ(preview.grid().cells().size(), 3u);
    EXPECT_EQ(preview.nameField().text(), "3 items selected");
}

// Assistive technology finds a role and a name on everything a user acts on in the column,
// the preview and a group's panel; the rows carry name and kind.
TEST_F(PreviewInBrowserTest, ColumnPreviewAndGroupPanelHaveRolesAndNames) {
    // The helper returns what it found as text, so a failure prints the elements that lack a role
    // or name.
    EXPECT_EQ(unnamedElements(column().panel()), "");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&column().table());
    EXPECT_EQ(list->text(QAccessible::Name), QFileInfo(tmp.path()).fileName());
    // The name and kind are read from the model's accessible text role, which is where Qt's views
    // take a row's spoken name from.
    const QModelIndex row = column().table().model()->index(1, 0);
    EXPECT_EQ(row.data(Qt::AccessibleTextRole).toString(), "b.txt, file");

    click(1, Qt::NoModifier);
    ASSERT_TRUE(preview->isVisible());
    // Finishes the decoding first, so the elements are checked with the text file loaded.
    decodeQueue.drain();
    EXPECT_EQ(unnamedElements(preview->panel()), "");

    const QString id =
        rig.groups.create("Work", {tmp.filePath("b.txt"), tmp.filePath("c.txt")}).value();
    browser->toggleGroup(id, Rect(1350, 500, 80, 80), false);
    // Stops here if no group opened, as its panel is dereferenced next.
    ASSERT_NE(browser->group(), nullptr);
    EXPECT_EQ(unnamedElements(browser->group()->panel()), "");
}

} // namespace
