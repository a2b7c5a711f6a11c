#include "preview/FloatingPanel.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FloatingPanel, IsAFramelessToolWindowAboveOthersShownWithoutActivating) {
    FloatingPanel panel(Size{300, 300});
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel.windowType(), Qt::Tool);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel.size(), QSize(300, 300));
    const Rect frame(40, 50, 300, 200);
    panel.setFrame(frame);
    EXPECT_EQ(panel.frame(), frame);
    panel.setFrameOrigin(Point{10, 20});
    EXPECT_EQ(panel.frame(), Rect(10, 20, 300, 200));
}

TEST(FloatingPanel, KeysGoToTheOwnerFirstAndEscapeCancels) {
    FloatingPanel panel(Size{300, 300});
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

} // namespace
