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
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "preview/FloatingPanel.h"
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
    NotificationCenter notes;
    Defaults defaults{&notes};
    Settings(defaults).registerDefaults();
    ManualClock clock;
    FakeDesktop desktop;
    desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    Tags tags{defaults, notes, [] {}};
    FakeBrowserDock dock;
    dock.frame = Rect(1344, 250, 92, 400);
    RecordingWorkspace workspace;
    FakeThumbnailer thumbnails;
    ManualQueue pdfQueue, decodeQueue;
    FakeFileActions actions;
    auto owned = std::make_unique<PreviewPanel>(PreviewPanel::Services{
        defaults, desktop, workspace, tags, thumbnails, pdfQueue, decodeQueue, actions});
    PreviewPanel& preview = *owned;
    ManualQueue indexQueue, searchQueue, iconQueue;
    SearchIndex searchIndex{clock, indexQueue, searchQueue, tmp.filePath("search-list.txt")};
    GroupStore groups{defaults, notes};
    BrowserPanel browser(dock, {clock, defaults, desktop, tags, searchIndex, iconQueue, groups,
                                workspace, notes, actions, std::move(owned)});
    browser.toggle(tmp.path(), Rect(1350, 500, 80, 60));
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
    clock.advance(0.7);
    EXPECT_FALSE(preview.showingGrid());
    clock.advance(0.05);
    EXPECT_TRUE(preview.showingGrid());
    EXPECT_EQ(preview.grid().cells().size(), 3u);
    EXPECT_EQ(preview.nameField().text(), "3 items selected");
}

} // namespace
