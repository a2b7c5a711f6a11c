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
#include "browser/BrowserPanel.h"
#include "browser/Column.h"
#include "browser/KeyTable.h"
#include "model/Settings.h"
#include "panels/FloatingPanel.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "preview/PreviewGrid.h"
#include "preview/PreviewPanel.h"
#include "tags/Tags.h"

#include "groups/GroupStore.h"
#include "search/SearchIndex.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real preview beside a real column, over a folder of a 3-page PDF and two text files.
TEST(PreviewInBrowserTest, AFileRowShowsItsPagesAndThreeSelectedRowsTheGridAfterAPause) {
    QTemporaryDir tmp;
    writeTestFile(tmp.filePath("a.pdf"), tinyPdf({{300, 400}, {300, 400}, {300, 400}}));
    writeTestFile(tmp.filePath("b.txt"), "b");
    writeTestFile(tmp.filePath("c.txt"), "c");
    BrowserRig rig;
    FakeThumbnailer thumbnails;
    ManualQueue pdfQueue, decodeQueue;
    auto owned = std::make_unique<PreviewPanel>(
        PreviewPanel::Services{rig.defaults, rig.desktop, rig.workspace, rig.tags, thumbnails,
                               pdfQueue, decodeQueue, rig.fileActions});
    PreviewPanel& preview = *owned;
    BrowserPanel browser(rig.dock, rig.services(std::move(owned)));
    browser.toggle(tmp.path(), Rect(1350, 500, 80, 60));
    rig.listQueue.drain();
    Column& c = *browser.columns().front();
    const auto click = [&](int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(c.table().viewport(), Qt::LeftButton, mods,
                          c.table().visualRect(c.table().model()->index(row, 0)).center());
    };

    click(0, Qt::NoModifier);
    ASSERT_TRUE(preview.isVisible());
    for (int i = 0; i < 3; ++i) {
        pdfQueue.drain();
        decodeQueue.drain();
    }
    EXPECT_EQ(preview.pageField().text(), "Page 1 of 3");
    // Beside the column, away from the dock.
    EXPECT_EQ(preview.panel().frame().maxX(), c.panel().frame().minX() - 8);
    QTest::keyClick(&c.table(), Qt::Key_Right);
    EXPECT_EQ(preview.pageField().text(), "Page 2 of 3");

    click(1, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    rig.clock.advance(0.7);
    EXPECT_FALSE(preview.showingGrid());
    rig.clock.advance(0.05);
    EXPECT_TRUE(preview.showingGrid());
    EXPECT_EQ(preview.grid().cells().size(), 3u);
    EXPECT_EQ(preview.nameField().text(), "3 items selected");
}

} // namespace
