#include "dock/DockPanel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using Easing = DockController::Easing;

double primaryBottom() {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return g.y() + g.height();
}

TEST(DockPanel, IsAFramelessDockThatDoesNotTakeTheKeyboard) {
    DockPanel panel;
    EXPECT_EQ(panel.windowTitle(), "Tenvo Dock");
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(panel.isVisible());
}

TEST(DockPanel, FramesAreGlobalAndFlipped) {
    DockPanel panel;
    const Rect frame(10, 20, 36, 120);
    panel.setFrame(frame);
    EXPECT_EQ(panel.frame(), frame);
    // Bottom-left origin, y up: the top edge in Qt is the primary bottom minus maxY.
    EXPECT_EQ(panel.geometry(), QRect(10, int(primaryBottom()) - 140, 36, 120));
}

TEST(DockPanel, ContentFillsThePanel) {
    DockPanel panel;
    auto* content = new QWidget;
    panel.setContent(content);
    EXPECT_EQ(content->parentWidget(), &panel);
    panel.setFrame(Rect(0, 0, 48, 300));
    panel.orderFrontRegardless();
    QCoreApplication::processEvents();
    EXPECT_EQ(content->geometry(), QRect(0, 0, 48, 300));
    panel.setFrame(Rect(0, 0, 300, 48));
    QCoreApplication::processEvents();
    EXPECT_EQ(content->geometry(), QRect(0, 0, 300, 48));
}

TEST(DockPanel, OrdersFrontAndOut) {
    DockPanel panel;
    panel.setFrame(Rect(0, 0, 48, 300));
    panel.orderFrontRegardless();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.isKeyWindow());
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST(DockPanel, WithoutACompositorTheCornersAreCutAway) {
    DockPanel panel; // offscreen: no compositor
    ASSERT_FALSE(panel.isTranslucent());
    panel.setFrame(Rect(0, 0, 48, 300));
    panel.orderFrontRegardless();
    QCoreApplication::processEvents();
    const QRegion mask = panel.mask();
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_FALSE(mask.contains(QPoint(46, 298)));
    EXPECT_TRUE(mask.contains(QPoint(24, 150)));
    EXPECT_TRUE(mask.contains(QPoint(24, 1))) << "only the corners are rounded";
}

TEST(DockPanel, AnimationWithoutDurationLandsAtOnce) {
    DockPanel panel;
    panel.setFrame(Rect(-36, 0, 36, 200));
    panel.setAlpha(0);
    int done = 0;
    panel.animateTo(Rect(0, 0, 36, 200), 1, 0, Easing::easeOut, [&] { ++done; });
    EXPECT_EQ(panel.frame(), Rect(0, 0, 36, 200));
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_EQ(done, 1);
}

TEST(DockPanel, ARunningAnimationEndsWhenReplacedOrStopped) {
    DockPanel panel;
    panel.setFrame(Rect(0, 0, 36, 200));
    std::vector<std::string> completions;
    panel.animateTo(Rect(-36, 0, 36, 200), 0, 60, Easing::easeIn,
                    [&] { completions.push_back("hide"); });
    EXPECT_TRUE(completions.empty());
    // Showing again while the hide still slides: the hide's completion runs now, once.
    panel.animateTo(Rect(0, 0, 36, 200), 1, 60, Easing::easeOut,
                    [&] { completions.push_back("show"); });
    EXPECT_EQ(completions, std::vector<std::string>{"hide"});
    panel.setFrame(Rect(0, 10, 36, 200));
    EXPECT_EQ(completions, (std::vector<std::string>{"hide", "show"}));
    EXPECT_EQ(panel.frame(), Rect(0, 10, 36, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(completions.size(), 2u) << "no completion runs twice";
    EXPECT_EQ(panel.frame(), Rect(0, 10, 36, 200)) << "the stopped animation moves nothing";
}

} // namespace
