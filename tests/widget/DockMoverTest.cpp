/*
 * Tests how the dock moves between edges and screens, by dragging its grip or by choosing an edge,
 * and how a drag over it pins its top end. Grip drags run through trackMove, which asks a callback
 * for the next pointer position and takes nullopt as the release. The tests set pointer and time
 * by hand and read the results from the panel's frame, the mover and the saved settings. Frames
 * count y upwards; screen A is 1440 by 900, and the dock keeps 4 points from its edge.
 */
#include "DockControllerFixture.h"
#include "DockTestPeer.h"

#include "dock/DockViewHost.h"

namespace {

// The grip of the dock on A's right edge, 9 points above its lower end.
const Point gripOnA{1390, 259};

class DockMoverTest : public DockControllerTest {
protected:
    // Shows the dock on A's right edge, the pointer resting on it.
    void showOnA() {
        start();
        desktop.placePointer(gripOnA);
        controller->reveal();
        ASSERT_EQ(panel->frame(), dockOnA);
    }

    // Drags the grip from `from` through the steps, then releases. Each step places the
    // pointer there and checks the dock is being moved meanwhile.
    void drag(Point from, const std::vector<Point>& steps) {
        size_t next = 0;
        controller->trackMove(from, [&]() -> std::optional<Point> {
            // The mover counts as moving from the first call on, even while the steps are too
            // small to shift the dock.
            EXPECT_TRUE(controller->mover().moving());
            if (next == steps.size())
                return std::nullopt;
            desktop.placePointer(steps[next]);
            return steps[next++];
        });
        EXPECT_FALSE(controller->mover().moving());
    }

    int defaultsChanges() const { return changes; }

    void SetUp() override {
        DockControllerTest::SetUp();
        // Attached after the base SetUp, so changes made there are not counted. Tests compare the
        // count before and after a drag.
        notes.observe(Defaults::didChange, [this](const auto&) { ++changes; });
    }

    int changes = 0;
};

TEST_F(DockMoverTest, TheDockFollowsTheGripToTheNearestEdge) {
    showOnA();
    // The grip stays 9 points from one end, and along is the dock's centre as a share of the
    // screen's side. At (1300, 300) the lower end is 300 - 9 = 291 and the centre 291 + 200 = 491,
    // hence 491 / 900. On the bottom edge the grip is 9 points from the right end: x = 400 gives a
    // dock from 9 to 409, while x = 30 would start it at -361, so it is held at 8.
    const struct {
        const char* name;
        Point p;
        DockEdge edge;
        Rect frame;
        double along;
    } steps[] = {
        {"still the right edge",
         {1300, 300},
         DockEdge::right,
         Rect(1344, 291, 92, 400),
         491. / 900},
        {"left and bottom tie: left wins",
         {100, 100},
         DockEdge::left,
         Rect(4, 91, 92, 400),
         291. / 900},
        {"bottom, grip under the pointer",
         {400, 50},
         DockEdge::bottom,
         Rect(9, 4, 400, 92),
         209. / 1440},
        {"past the end: stops 8 points in",
         {30, 10},
         DockEdge::bottom,
         Rect(8, 4, 400, 92),
         208. / 1440},
    };
    size_t i = 0;
    controller->trackMove(gripOnA, [&]() -> std::optional<Point> {
        // A step has been applied by the time the callback runs again, so step i - 1 is checked
        // here before the next is handed out. The call after the last step checks that one, then
        // releases.
        if (i > 0) {
            const auto& s = steps[i - 1];
            SCOPED_TRACE(s.name);
            EXPECT_EQ(controller->edge(), s.edge);
            EXPECT_EQ(panel->frame(), s.frame);
            EXPECT_DOUBLE_EQ(controller->mover().along(), s.along);
        }
        if (i == std::size(steps))
            return std::nullopt;
        return steps[i++].p;
    });
    // Right to left and left to bottom make two; steps that stay on an edge add none.
    EXPECT_EQ(view->edgeChanges(), 2);
    EXPECT_EQ(screenId(), "S0");
    EXPECT_EQ(Settings(defaults).edge(), DockEdge::bottom);
    EXPECT_DOUBLE_EQ(Settings(defaults).along(), 208. / 1440);
}

TEST_F(DockMoverTest, DraggingOntoTheSecondScreenMovesTheDockThereAndHoldsIt) {
    showOnA();
    browser->anyOpen = true;
    drag(gripOnA, {{1500, 500}, {2000, 1050}});
    EXPECT_FALSE(browser->anyOpen);
    EXPECT_EQ(screenId(), "S1");
    EXPECT_EQ(controller->edge(), DockEdge::top);
    // The last point is 30 below B's top at 1080, its nearest edge. The grip is 391 points from
    // the left end, so x is 2000 - 391 = 1609, and the centre, 1809, lies 369 into B, which begins
    // at 1440.
    EXPECT_EQ(panel->frame(), Rect(1609, 984, 400, 92));
    EXPECT_EQ(Settings(defaults).edge(), DockEdge::top);
    EXPECT_DOUBLE_EQ(Settings(defaults).along(), 369. / 1920);

    // Without the hold the dock would be gone 0.9 s after the pointer left.
    desktop.moveTo(awayOnB);
    clock.advance(1.45);
    EXPECT_TRUE(controller->isShown());
    clock.advance(1.5);
    EXPECT_FALSE(controller->isShown());
}

TEST_F(DockMoverTest, APressThatMovesLessThanFourPointsChangesNothing) {
    showOnA();
    const int before = defaultsChanges();
    // The first two steps are about 2.2 and 3.6 points from the press, so the dock stays put and
    // nothing is saved.
    drag(gripOnA, {{1392, 260}, {1387, 257}, gripOnA});
    EXPECT_EQ(panel->frame(), dockOnA);
    EXPECT_EQ(controller->edge(), DockEdge::right);
    EXPECT_EQ(controller->mover().along(), 0.5);
    EXPECT_EQ(defaultsChanges(), before);
    EXPECT_EQ(view->edgeChanges(), 0);
}

TEST_F(DockMoverTest, OnceBeyondFourPointsEveryStepCounts) {
    showOnA();
    const int before = defaultsChanges();
    // The first step is exactly 4 points up, which already counts. Returning to the start then
    // moves the dock back instead of cancelling the drag, so the frame is the old one but the
    // settings were written.
    drag(gripOnA, {{1390, 263}, gripOnA});
    EXPECT_EQ(panel->frame(), dockOnA);
    EXPECT_GT(defaultsChanges(), before);
    EXPECT_EQ(Settings(defaults).along(), 0.5);
}

TEST_F(DockMoverTest, OffEveryScreenTheDockStaysOnItsScreen) {
    showOnA();
    // The dock takes the left edge of the screen it was on, and its height still follows the
    // pointer: 300 - 9 = 291.
    drag(gripOnA, {{-50, 300}});
    EXPECT_EQ(screenId(), "S0");
    EXPECT_EQ(controller->edge(), DockEdge::left);
    EXPECT_EQ(panel->frame(), Rect(4, 291, 92, 400));
}

TEST_F(DockMoverTest, ChoosingAnEdge) {
    // A new edge gets the dock at its middle: 2400 - 200 = 2200 on B's top, 450 - 200 = 250 on A's
    // left. The same edge leaves the dragged place, 291, alone.
    const struct {
        const char* name;
        bool autoHide;
        DockEdge to;
        const char* screen;
        Rect frame;
    } cases[] = {
        {"same edge: nothing", true, DockEdge::right, "S0", Rect(1344, 291, 92, 400)},
        {"auto-hide: under the pointer", true, DockEdge::top, "S1", Rect(2200, 984, 400, 92)},
        {"no auto-hide: first screen", false, DockEdge::left, "S0", Rect(4, 250, 92, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        Settings(defaults).resetToDefaults();
        Settings(defaults).setAutoHide(c.autoHide);
        showOnA();
        // Puts the dock off centre, and the next line plants an anchor, so that kept values can be
        // told from reset ones.
        drag(gripOnA, {{1300, 300}});
        DockTestPeer::anchorStart(*controller) = 700;
        desktop.placePointer(awayOnB);
        const int edgeChanges = view->edgeChanges();
        controller->setEdge(c.to);
        EXPECT_TRUE(panel->visible());
        EXPECT_EQ(screenId(), c.screen);
        EXPECT_EQ(panel->frame(), c.frame);
        const bool same = c.to == DockEdge::right;
        EXPECT_EQ(view->edgeChanges(), edgeChanges + (same ? 0 : 1));
        EXPECT_EQ(controller->mover().anchorStart().has_value(), same);
        EXPECT_DOUBLE_EQ(Settings(defaults).along(), same ? 491. / 900 : 0.5);
    }
}

TEST_F(DockMoverTest, ChoosingAnotherEdgeBringsTheDockInCentredThere) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    controller->setEdge(DockEdge::bottom);
    EXPECT_EQ(controller->edge(), DockEdge::bottom);
    EXPECT_EQ(Settings(defaults).edge(), DockEdge::bottom);
    EXPECT_EQ(view->edgeChanges(), 1);
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(panel->frame(), Rect(520, 4, 400, 92));
}

TEST_F(DockMoverTest, ADragOverTheDockPinsItsTopEndUntilItLeaves) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    controller->viewHost().dragEntered();
    EXPECT_EQ(controller->mover().anchorStart(), dockOnB.maxY());
    view->setLength(500);
    controller->relayout(false);
    // With the top end pinned, the growth goes wholly to the lower end.
    EXPECT_EQ(panel->frame(), Rect(3264, dockOnB.maxY() - 500, 92, 500));

    controller->viewHost().dragExited();
    EXPECT_FALSE(controller->mover().anchorStart());
    EXPECT_FALSE(DockTestPeer::externalDragInside(*controller));
    // Unpinned, the dock is centred again: 290 + 250 = 540, half of B's 1080.
    EXPECT_EQ(panel->frame(), Rect(3264, 290, 92, 500));
    EXPECT_TRUE(view->lastLayoutAnimated());
}

TEST_F(DockMoverTest, ADragOfOwnTileKeepsTheAnchorWhenItLeavesTheDock) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    controller->viewHost().setInternalDragActive(true);
    controller->viewHost().dragEntered();
    controller->viewHost().dragExited();
    // While the dragged tile is the dock's own, leaving does not clear the anchor; the first exit
    // after the internal drag is switched off does.
    EXPECT_EQ(controller->mover().anchorStart(), dockOnB.maxY());
    controller->viewHost().setInternalDragActive(false);
    controller->viewHost().dragExited();
    EXPECT_FALSE(controller->mover().anchorStart());
}

TEST_F(DockMoverTest, ADragEnteringAHiddenDockPinsNothing) {
    start();
    controller->dragEntered();
    EXPECT_TRUE(DockTestPeer::externalDragInside(*controller));
    // The drag is noted as inside, but the anchor comes only with an entry made after the dock is
    // shown.
    EXPECT_FALSE(controller->mover().anchorStart());
    controller->reveal();
    controller->dragEntered();
    EXPECT_EQ(controller->mover().anchorStart(), dockOnB.maxY());
    // A second entry keeps the first anchor even though the dock has grown meanwhile.
    view->setLength(500);
    controller->relayout(false);
    controller->dragEntered();
    EXPECT_EQ(controller->mover().anchorStart(), dockOnB.maxY());
}

} // namespace
