#include "FakeDesktop.h"
#include "ManualClock.h"

#include "dock/DragSteps.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DragStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop.setScreenFrames({Rect(0, 0, 1000, 800)});
        desktop.moveTo({500, 400});
        desktop.pressLeft();
    }

    // Queues what the window system would deliver to the pressed widget, at Qt's `at`.
    void queue(QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QCoreApplication::postEvent(
            &widget, new QMouseEvent(type, QPointF(), at, Qt::LeftButton, held, Qt::NoModifier));
    }

    ManualClock clock;
    FakeDesktop desktop;
    QWidget widget;
};

// Under XWayland the server tells the pressed window of a move, then lets go of the button,
// in one batch: the move still counts, where it says, and then the drag is over.
TEST_F(DragStepsTest, AMoveThatCameWithTheReleaseStillCountsWhereItSays) {
    DragSteps steps(clock, desktop);
    queue(QEvent::MouseMove, QPointF(300, 200), Qt::LeftButton);
    queue(QEvent::MouseButtonRelease, QPointF(300, 200), Qt::NoButton);
    const std::optional<Point> moved = steps.next();
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, Coordinates::fromQt(QPointF(300, 200), desktop.primaryBottom()));
    EXPECT_FALSE(steps.next());
}

TEST_F(DragStepsTest, AMoveWithTheButtonUpEndsTheDragWithoutAStep) {
    DragSteps steps(clock, desktop);
    queue(QEvent::MouseMove, QPointF(300, 200), Qt::NoButton);
    EXPECT_FALSE(steps.next());
}

} // namespace
