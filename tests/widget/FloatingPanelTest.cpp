/*
 * Checks the panel's window flags, its key handling and its placement. Frames are given with y
 * growing upwards from the primary screen's bottom edge, while Qt's geometry grows downwards from
 * the top, so the placement test compares both.
 */
#include "panels/FloatingPanel.h"
#include "FakeDesktop.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FloatingPanel, IsAFramelessToolWindowAboveOthersShownWithoutActivating) {
    FakeDesktop desktop;
    FloatingPanel panel(desktop, Size{300, 300});
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel.windowType(), Qt::Tool);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel.size(), QSize(300, 300));
    const Rect frame(40, 50, 300, 200);
    panel.setFrame(frame);
    EXPECT_EQ(panel.frame(), frame);
    // Moving the origin keeps the size set by the frame before it.
    panel.setFrameOrigin(Point{10, 20});
    EXPECT_EQ(panel.frame(), Rect(10, 20, 300, 200));
}

// onKey hears every key first, and its result says whether the key is used up; only an Escape it
// declines reaches onCancel.
TEST(FloatingPanel, KeysGoToTheOwnerFirstAndEscapeCancels) {
    FakeDesktop desktop;
    FloatingPanel panel(desktop, Size{300, 300});
    QStringList heard;
    panel.onKey = [&heard](QKeyEvent* e) {
        heard << QKeySequence(e->key()).toString();
        return e->key() == Qt::Key_A;
    };
    int cancels = 0;
    panel.onCancel = [&cancels] { ++cancels; };
    QTest::keyClick(&panel, Qt::Key_A);
    QTest::keyClick(&panel, Qt::Key_B);
    EXPECT_EQ(cancels, 0);
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(heard, QStringList({"A", "B", "Esc"}));
    EXPECT_EQ(cancels, 1);
    // A key the owner handles is not a cancel, even Escape.
    panel.onKey = [](QKeyEvent*) { return true; };
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST(FloatingPanel, PlacedOnTheDesktopsScreensNotQts) {
    // The primary with a menu bar, and a second screen reaching 480 above it: Qt's space
    // begins at that screen's top, global 1380.
    FakeDesktop desktop;
    desktop.setScreens({{"S0", Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875)},
                        {"S1", Rect(1440, 300, 1920, 1080), Rect(1440, 300, 1920, 1040)}});
    // If Qt's own screen ended at 1380 too, a panel placed by Qt's screens would pass unnoticed.
    ASSERT_NE(QGuiApplication::primaryScreen()->geometry().bottom() + 1, 1380);
    FloatingPanel panel(desktop, Size{300, 300});
    panel.setFrame(Rect(100, 100, 300, 200));
    // The frame's top edge is at 100 + 200 = 300, so Qt's y is 1380 - 300 = 1080.
    EXPECT_EQ(panel.geometry(), QRect(100, 1380 - 300, 300, 200));
    EXPECT_EQ(panel.frame(), Rect(100, 100, 300, 200));
    EXPECT_EQ(panel.screenVisibleFrame(), Rect(0, 0, 1440, 875));
    panel.setFrame(Rect(2000, 800, 300, 200));
    // On the second screen the top edge is 800 + 200 = 1000, which gives y = 380, and the visible
    // frame follows the panel there.
    EXPECT_EQ(panel.geometry(), QRect(2000, 1380 - 1000, 300, 200));
    EXPECT_EQ(panel.screenVisibleFrame(), Rect(1440, 300, 1920, 1040));
}

} // namespace
