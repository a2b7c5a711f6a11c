/*
 * Tests the window that carries the dock: its flags, the conversion of frames to Qt's coordinates,
 * its content, its mask and its animations. Panel frames count y upwards from the primary screen's
 * lower edge, whereas Qt counts downwards from the top of the whole desktop; a fake desktop
 * supplies the screens for this. Completions are collected in order, as replacing or stopping an
 * animation must still run its completion, and only once.
 */
#include "dock/DockPanel.h"
#include "FakeDesktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using Easing = DockController::Easing;

// Two screens unlike the offscreen one: the primary and a taller one reaching above it, whose
// top is the top of Qt's space.
struct DockPanelTest : testing::Test {
    DockPanelTest() {
        // The second screen reaches 300 + 1080 = 1380, so that height is Qt's zero, not the
        // primary's 900. This body runs after the panel has been built.
        desktop.setScreenFrames({Rect(0, 0, 1440, 900), Rect(1440, 300, 1920, 1080)});
    }

    // Declared before the panel, which is built from it and is destroyed first.
    FakeDesktop desktop;
    DockPanel panel{desktop};
};

TEST_F(DockPanelTest, IsAFramelessDockThatDoesNotTakeTheKeyboard) {
    EXPECT_EQ(panel.windowTitle(), "Tenvo Dock");
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(DockPanelTest, FramesAreGlobalAndFlipped) {
    const Rect frame(10, 20, 36, 120);
    panel.setFrame(frame);
    EXPECT_EQ(panel.frame(), frame);
    // Bottom-left origin, y up: the top edge in Qt is the primary bottom (1380 in Qt, the
    // desktop's and not the offscreen screen's) minus maxY.
    ASSERT_NE(QGuiApplication::primaryScreen()->geometry().bottom() + 1, 1380);
    // maxY is 20 + 120 = 140, which puts the top edge at 1240.
    EXPECT_EQ(panel.geometry(), QRect(10, 1380 - 140, 36, 120));
}

TEST_F(DockPanelTest, ContentFillsThePanel) {
    // Needs no delete: the panel becomes its parent, and a Qt parent deletes its children.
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

TEST_F(DockPanelTest, OrdersFrontAndOut) {
    panel.setFrame(Rect(0, 0, 48, 300));
    panel.orderFrontRegardless();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(panel.isKeyWindow());
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(DockPanelTest, WithoutACompositorTheCornersAreCutAway) {
    // offscreen: no compositor
    ASSERT_FALSE(panel.isTranslucent());
    panel.setFrame(Rect(0, 0, 48, 300));
    panel.orderFrontRegardless();
    QCoreApplication::processEvents();
    const QRegion mask = panel.mask();
    // Two opposite corners of the 48 by 300 panel must be cut, its centre and the middle of its
    // top edge must not.
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_FALSE(mask.contains(QPoint(46, 298)));
    EXPECT_TRUE(mask.contains(QPoint(24, 150)));
    EXPECT_TRUE(mask.contains(QPoint(24, 1))) << "only the corners are rounded";
}

TEST_F(DockPanelTest, AnimationWithoutDurationLandsAtOnce) {
    panel.setFrame(Rect(-36, 0, 36, 200));
    panel.setAlpha(0);
    int done = 0;
    panel.animateTo(Rect(0, 0, 36, 200), 1, 0, Easing::easeOut, [&] { ++done; });
    // No events are processed before these checks, so a duration of 0 has to finish inside the
    // call.
    EXPECT_EQ(panel.frame(), Rect(0, 0, 36, 200));
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_EQ(done, 1);
}

TEST_F(DockPanelTest, ARunningAnimationEndsWhenReplacedOrStopped) {
    panel.setFrame(Rect(0, 0, 36, 200));
    std::vector<std::string> completions;
    panel.animateTo(Rect(-36, 0, 36, 200), 0, 60, Easing::easeIn,
                    [&] { completions.push_back("hide"); });
    EXPECT_TRUE(completions.empty());
    // Showing again while the hide still slides: the hide's completion runs now, once.
    panel.animateTo(Rect(0, 0, 36, 200), 1, 60, Easing::easeOut,
                    [&] { completions.push_back("show"); });
    EXPECT_EQ(completions, std::vector<std::string>{"hide"});
    // A plain setFrame also stops the running animation: the show's completion runs at once, and
    // this frame wins over the animation's target.
    panel.setFrame(Rect(0, 10, 36, 200));
    EXPECT_EQ(completions, (std::vector<std::string>{"hide", "show"}));
    EXPECT_EQ(panel.frame(), Rect(0, 10, 36, 200));
    // Gives a stopped animation the chance to move the panel or complete again, which the checks
    // below would notice.
    QCoreApplication::processEvents();
    EXPECT_EQ(completions.size(), 2u) << "no completion runs twice";
    EXPECT_EQ(panel.frame(), Rect(0, 10, 36, 200)) << "the stopped animation moves nothing";
}

} // namespace
