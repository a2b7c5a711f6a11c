/*
 * Tests the full-screen viewer together with the list of items behind it: QuickLook gathers the
 * items and calls onOpen, which opens the window, and the window then asks it for the item at its
 * index.
 */
#include "preview/QuickLookWindow.h"
#include "ManualQueue.h"
#include "RecordingWorkspace.h"
#include "TestFiles.h"
#include "platform/linux/PdfModule.h"
#include "preview/QuickLook.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(QuickLookWindowTest, OpensFullScreenAndTheArrowsGoThroughTheItems) {
    QTemporaryDir tmp;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        writeTestFile(tmp.filePath(name), "x");
    ManualQueue listing;
    ManualQueue pdf;
    ManualQueue decode;
    RecordingWorkspace workspace;
    QuickLook look{listing};
    const PdfModule pdfModule{{}};
    QuickLookWindow viewer(look, {pdf, pdfModule, decode, workspace});
    look.onOpen = [&] { viewer.open(); };

    // Given one path, QuickLook finds its neighbours on the listing queue, so the window is
    // checked after the drain. b.txt is index 1 among a, b and c.
    look.show(tmp.filePath("b.txt"));
    listing.drain();
    ASSERT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(viewer.index(), 1);
    EXPECT_EQ(viewer.view().file(), tmp.filePath("b.txt"));

    struct Step {
        Qt::Key key;
        int index;
    };
    // Up goes back like Left and Down goes on like Right. The index stops at 0 and 2 instead of
    // wrapping round.
    const Step steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Up, 1},
                          {Qt::Key_Left, 0},  {Qt::Key_Left, 0},  {Qt::Key_Down, 1}};
    for (const Step& s : steps) {
        QTest::keyClick(&viewer, s.key);
        EXPECT_EQ(viewer.index(), s.index);
        EXPECT_EQ(viewer.view().file(), look.itemAt(s.index));
    }
    QTest::keyClick(&viewer, Qt::Key_Space);
    EXPECT_FALSE(viewer.isVisible());

    // A list given by the caller needs no listing, so no drain comes before the check.
    look.show(QStringList{tmp.filePath("c.txt"), tmp.filePath("a.txt")}, 0);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.view().file(), tmp.filePath("c.txt"));
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

} // namespace
