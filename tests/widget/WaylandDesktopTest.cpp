// The native Wayland desktop's reading of the pointer over the program's own windows, fed
// with the events Qt gives a window (its compositor connection is not needed for these).
#include "platform/linux/WaylandDesktop.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class WaylandDesktopTest : public ::testing::Test {
protected:
    WaylandDesktopTest() {
        // Without a compositor to reach: no edge sensors, no layer surfaces.
        qunsetenv("WAYLAND_DISPLAY");
        desktop_ = std::make_unique<WaylandDesktop>();
        desktop_->onPointer = [this](PointerEvent e) { events_.push_back(e); };
    }

    Point global(QPointF qt) const { return Coordinates::fromQt(qt, desktop_->primaryBottom()); }

    void send(QEvent&& event) { QCoreApplication::sendEvent(&window_, &event); }
    void mouse(QEvent::Type type, QPointF local, QPointF qtGlobal, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::NoButton) {
        send(QMouseEvent(type, local, local, qtGlobal, button, buttons, Qt::NoModifier));
    }

    QWindow window_;
    std::unique_ptr<WaylandDesktop> desktop_;
    std::vector<PointerEvent> events_;
};

TEST_F(WaylandDesktopTest, ThePointerIsSeenOverTheProgramsWindowsAndUnseenOnceItLeaves) {
    EXPECT_EQ(desktop_->pointerLocation(), Desktop::unseen);
    send(QEnterEvent(QPointF(5, 6), QPointF(5, 6), QPointF(105, 206)));
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_.back().point, global(QPointF(105, 206)));
    mouse(QEvent::MouseMove, QPointF(7, 6), QPointF(107, 206), Qt::NoButton);
    EXPECT_EQ(desktop_->pointerLocation(), global(QPointF(107, 206)));

    send(QEvent(QEvent::Leave));
    EXPECT_EQ(desktop_->pointerLocation(), Desktop::unseen);
}

// wlroots gives a window that a held button keeps the pointer positions against where it was
// at the press: the dock moving under its grip would run away from the pointer.
TEST_F(WaylandDesktopTest, WhileAButtonHoldsThePointerItsPlaceFollowsThePressNotTheWindow) {
    send(QEnterEvent(QPointF(10, 10), QPointF(10, 10), QPointF(110, 210)));
    mouse(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(110, 210), Qt::LeftButton,
          Qt::LeftButton);
    EXPECT_TRUE(desktop_->leftButtonHeld());
    EXPECT_EQ(events_.back().kind, PointerEvent::Kind::leftDown);
    // The window has moved 20 to the right: Qt adds that to what the compositor reports.
    mouse(QEvent::MouseMove, QPointF(40, 10), QPointF(160, 210), Qt::LeftButton);
    EXPECT_EQ(events_.back().point, global(QPointF(140, 210)));
    EXPECT_EQ(desktop_->pointerLocation(), global(QPointF(140, 210)));

    mouse(QEvent::MouseButtonRelease, QPointF(40, 10), QPointF(160, 210), Qt::NoButton,
          Qt::LeftButton);
    EXPECT_FALSE(desktop_->leftButtonHeld());
    // Released, Qt's place is the pointer's again.
    mouse(QEvent::MouseMove, QPointF(41, 10), QPointF(161, 210), Qt::NoButton);
    EXPECT_EQ(events_.back().point, global(QPointF(161, 210)));
}

} // namespace
