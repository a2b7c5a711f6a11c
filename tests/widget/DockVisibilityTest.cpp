/*
 * Checks when the dock appears, on which screen, and when it goes again, with a fake pointer and
 * clock and two screens side by side. A dwell at a screen edge, a file drag or a direct reveal
 * shows the dock; leaving the zone around it starts the hide delay, which does not take effect
 * while something is in use. Most tests call start() and then alternate pointer moves with clock
 * steps. moveTo acts like a pointer event, while placePointer changes the position unannounced.
 * DockTestPeer gives access to timers and marks that the visible state does not show.
 */
#include "DockControllerFixture.h"
#include "DockTestPeer.h"

#include "model/EdgeHit.h"

namespace {

using DockVisibilityTest = DockControllerTest;

struct DwellCase {
    const char* name;
    Point at;
    double delay;
    const char* screen;
};

// The delay is checked from both sides: still hidden 0.01 s before it is up, shown once it is. The
// third point already lies on S1 (1440 + 2), yet it counts for the edge of S0, because the band
// reaches 2 points across the seam.
TEST_F(DockVisibilityTest, RestingAtTheEdgeShowsTheDockAfterItsDelay) {
    const DwellCase cases[] = {
        {"outer edge", outerEdgeB, 0.15, "S1"},
        {"seam", seamA, 0.12, "S0"},
        {"seam, 2 points into the next screen", {1442, 450}, 0.12, "S0"},
    };
    for (const DwellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old controller goes before the pointer is moved away, so each case starts with a
        // fresh, hidden dock.
        controller.reset();
        desktop.placePointer(awayOnB);
        start();
        desktop.moveTo(c.at);
        clock.advance(c.delay - 0.01);
        EXPECT_FALSE(controller->isShown());
        clock.advance(0.01);
        EXPECT_TRUE(controller->isShown());
        EXPECT_EQ(screenId(), c.screen);
        EXPECT_TRUE(panel->visible());
        EXPECT_EQ(panel->frame(), QString(c.screen) == "S0" ? dockOnA : dockOnB);
        EXPECT_EQ(panel->alpha(), 1);
    }
}

TEST_F(DockVisibilityTest, TheDockSlidesInFromBeyondTheEdge) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    // 36 points to the right of the resting place, same size. The start has to be read from the
    // animation, since the panel's frame already gives the target.
    const Rect slidOut(dockOnB.minX() + 36, dockOnB.minY(), dockOnB.width(), dockOnB.height());
    EXPECT_EQ(panel->lastAnimationStart(), slidOut);
    EXPECT_EQ(panel->lastDuration(), 0.2);
}

// Both moves stay in B's band, which begins at x = 3358, so the 0.1 s already waited still count
// and 0.05 s more make up the 0.15. If each move restarted the dwell, a pointer that keeps
// trembling would not bring the dock in.
TEST_F(DockVisibilityTest, MovingAlongTheEdgeKeepsTheRunningDwell) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.1);
    desktop.moveTo({3360, 700});
    desktop.moveTo({3359, 800});
    clock.advance(0.05);
    EXPECT_TRUE(controller->isShown());
}

// Time spent at B's edge does not carry over. After the first check 0.2 s have gone by in all, but
// only 0.1 of the seam's 0.12 s.
TEST_F(DockVisibilityTest, MovingToAnotherScreensEdgeRestartsTheDwellThere) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.1);
    desktop.moveTo(seamA);
    clock.advance(0.1);
    EXPECT_FALSE(controller->isShown());
    clock.advance(0.02);
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(screenId(), "S0");
}

TEST_F(DockVisibilityTest, LeavingTheBandBeforeTheDwellEndsCancelsIt) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.1);
    desktop.moveTo({3357, 500}); // 3 points in: outside the 2-point band
    // The move itself cancels the work, so nothing is left for the clock to run.
    EXPECT_EQ(DockTestPeer::dwellWork(*controller), nullptr);
    clock.advance(1);
    EXPECT_FALSE(controller->isShown());
}

TEST_F(DockVisibilityTest, ADwellWhosePointerLeftUnseenDoesNotShow) {
    start();
    desktop.moveTo(outerEdgeB);
    // No event reports this move, so the dwell runs to its end and has to look at the pointer once
    // more before it shows the dock.
    desktop.placePointer(awayOnB);
    clock.advance(0.15);
    EXPECT_FALSE(controller->isShown());
    EXPECT_EQ(DockTestPeer::dwellWork(*controller), nullptr);
}

TEST_F(DockVisibilityTest, AHeldButtonWithoutAFileDragNeverShows) {
    struct Case {
        const char* name;
        // The order of these steps matters: a file drag begun before the press is taken as an old
        // one and does not count.
        std::function<void(FakeDesktop&)> pressAndDrag;
    };
    const Case cases[] = {
        {"no drag", [](FakeDesktop& d) { d.pressLeft(); }},
        {"drag without files",
         [](FakeDesktop& d) {
             d.pressLeft();
             d.beginDrag(false);
         }},
        {"file drag from before the press",
         [](FakeDesktop& d) {
             d.beginDrag(true);
             d.pressLeft();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        // The desktop outlives the controllers, so a button still held from the case before is
        // released first.
        desktop.releaseLeft();
        desktop.placePointer(awayOnB);
        start();
        c.pressAndDrag(desktop);
        desktop.moveTo(outerEdgeB);
        desktop.moveTo(seamA);
        clock.advance(1);
        EXPECT_FALSE(controller->isShown());
        EXPECT_EQ(DockTestPeer::dwellWork(*controller), nullptr);
    }
}

TEST_F(DockVisibilityTest, AFileDragShowsAtOnceAtAnOuterEdgeAndAfterTheSeamDelayAtASeam) {
    start();
    desktop.pressLeft();
    desktop.beginDrag(true);
    desktop.moveTo(outerEdgeB);
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(screenId(), "S1");

    // The press that started the drag may reach us after the drag did.
    controller->hide();
    desktop.releaseLeft();
    desktop.moveTo(awayOnB);
    // Unlike a plain pressLeft after beginDrag, this press is known to belong to the drag already
    // under way, so the dock still shows.
    desktop.pressLeftAfterItsDrag(true);
    desktop.moveTo(outerEdgeB);
    EXPECT_TRUE(controller->isShown());

    controller->hide();
    desktop.moveTo(seamA);
    EXPECT_FALSE(controller->isShown());
    clock.advance(0.12);
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(screenId(), "S0");
}

TEST_F(DockVisibilityTest, TheButtonWatchChecksWhileNoPointerEventsArrive) {
    start();
    desktop.pressLeft();
    desktop.beginDrag(true);
    desktop.placePointer(outerEdgeB);
    // placePointer sent no event, so only the timer that runs while the button is held can notice
    // the edge. It checks within 0.05 s and ends itself once it finds the button released.
    clock.advance(0.05);
    EXPECT_TRUE(controller->isShown());

    desktop.releaseLeft();
    clock.advance(0.05);
    EXPECT_EQ(DockTestPeer::buttonTimer(*controller), nullptr);
}

TEST_F(DockVisibilityTest, PointerEventsAreCheckedWithoutAskingTheDesktopAgain) {
    // Every question about the pointer is a round trip to the X server; events come with
    // the point and the button instead.
    start();
    // Counted after start(), so only questions caused by the events that follow would raise it.
    const int asked = desktop.pointerQueries();
    desktop.moveTo(awayOnA);
    desktop.moveTo(outerEdgeB);
    EXPECT_TRUE(DockTestPeer::dwellWork(*controller)) << "hidden, at the edge";
    desktop.pressLeft();
    desktop.beginDrag(true);
    desktop.moveTo(seamA);
    EXPECT_EQ(DockTestPeer::dwellFrame(*controller), frameA) << "a file drag at a seam";
    desktop.moveTo(outerEdgeB);
    ASSERT_TRUE(controller->isShown()) << "a file drag at an outer edge";
    desktop.moveTo(awayOnA);
    EXPECT_TRUE(DockTestPeer::leftAt(*controller)) << "shown, pointer outside the zone";
    EXPECT_EQ(desktop.pointerQueries(), asked);
}

TEST_F(DockVisibilityTest, AZeroRevealDelayShowsOnTheFirstEventWithoutWaiting) {
    defaults.set("revealDelay", 0.0);
    start();
    desktop.moveTo(outerEdgeB);
    EXPECT_TRUE(controller->isShown());
    // Without a delay nothing is scheduled, not even work due at once, so the dock is up before
    // the clock moves.
    EXPECT_EQ(DockTestPeer::dwellWork(*controller), nullptr);
}

// Also while the dock is shown: a pointer resting at the edge beside it keeps it.
TEST_F(DockVisibilityTest, TheRevealBandsAreWatchedWithAutoHideOn) {
    const std::vector<Rect> bands = EdgeHit::bands({frameA, frameB}, DockEdge::right);
    start();
    EXPECT_EQ(desktop.watchedEdges(), bands);
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    ASSERT_TRUE(controller->isShown());
    EXPECT_EQ(desktop.watchedEdges(), bands);
    // With auto-hide off there is nothing to reveal, so applying it gives up the watch on the
    // edges.
    defaults.set("autoHide", false);
    controller->applyAutoHide();
    EXPECT_TRUE(desktop.watchedEdges().empty());
}

// Under XWayland the pointer over a native window is unseen: away from the dock, so the dock
// goes after the hide delay instead of staying where the pointer was last seen.
TEST_F(DockVisibilityTest, AnUnseenPointerCountsAsAway) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    ASSERT_TRUE(controller->isShown());
    desktop.placePointer(Desktop::unseen);
    clock.advance(1);
    EXPECT_FALSE(controller->isShown());
}

TEST_F(DockVisibilityTest, HidesAfterTheHideDelayOutsideTheZone) {
    start();
    showOnBThenLeave();
    clock.advance(0.8);
    EXPECT_TRUE(controller->isShown());
    clock.advance(0.1);
    EXPECT_FALSE(controller->isShown());
    // The timer that watches a shown dock ends with it.
    EXPECT_EQ(DockTestPeer::visibleTimer(*controller), nullptr);

    const Rect slidOut(dockOnB.minX() + 36, dockOnB.minY(), dockOnB.width(), dockOnB.height());
    // The controller counts the dock as hidden as soon as the slide out begins, while the panel
    // stays visible until the animation ends. Hiding the panel earlier would cut the slide short.
    EXPECT_EQ(panel->frame(), slidOut);
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(panel->lastDuration(), 0.18);
    EXPECT_TRUE(panel->visible());
    panel->finishAnimation();
    EXPECT_FALSE(panel->visible());
}

TEST_F(DockVisibilityTest, ComingBackIntoTheZoneRestartsTheHideDelay) {
    start();
    showOnBThenLeave();
    clock.advance(0.5);
    // Inside the zone, which begins at x = 3240, though still beside the dock at 3264. This wipes
    // out the 0.5 s already counted: 0.5 + 0.8 is well past the delay, yet the dock is still
    // there.
    desktop.moveTo({3250, 500});
    desktop.moveTo(awayOnB);
    clock.advance(0.8);
    EXPECT_TRUE(controller->isShown());
    clock.advance(0.1);
    EXPECT_FALSE(controller->isShown());
}

// The lower bounds belong to the zone and the upper ones do not, as the pairs around each border
// show. On the right it does not end 24 points from the dock, at 3380, but 4 points past the
// screen edge at 3360.
TEST_F(DockVisibilityTest, TheZoneReaches24PointsAroundTheDockAndPastTheScreenEdge) {
    // Dock on B at (3264, 340, 92, 400): the zone runs x 3240..3364, y 316..764.
    const struct {
        Point p;
        bool inside;
    } cases[] = {
        {{3240, 500}, true},    {{3239.9, 500}, false}, {{3300, 316}, true},
        {{3300, 315.9}, false}, {{3300, 763.9}, true},  {{3300, 764}, false},
        {{3363.9, 500}, true},  {{3364, 500}, false},
    };
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        // leftAt holds a value while the pointer counts as outside. It is cleared for each point
        // so that an earlier case cannot answer for this one, and the clock stands still, so the
        // dock cannot hide in between.
        DockTestPeer::leftAt(*controller).reset();
        controller->visibility().evaluateHide(c.p);
        EXPECT_EQ(!DockTestPeer::leftAt(*controller).has_value(), c.inside);
    }
}

TEST_F(DockVisibilityTest, AHiddenDockOnlyFinishesSlidingOutWhileStillHidden) {
    start();
    showOnBThenLeave();
    clock.advance(1);
    ASSERT_FALSE(controller->isShown());
    // The slide out is still running here. Its end must not hide the panel any more, or the dock
    // would count as shown without a visible window.
    controller->reveal();
    panel->finishAnimation();
    EXPECT_TRUE(panel->visible());
}

TEST_F(DockVisibilityTest, RevealHoldsTheDockFourSeconds) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    EXPECT_EQ(screenId(), "S0");
    // The hide delay, between 0.8 and 0.9 s, comes on top of the 4 s hold: still shown at 4.7 s,
    // gone at 5.2 s.
    clock.advance(4.7);
    EXPECT_TRUE(controller->isShown());
    clock.advance(0.5);
    EXPECT_FALSE(controller->isShown());
}

TEST_F(DockVisibilityTest, RevealsHoldEndsOnceThePointerEnteredAndLeft) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    // Inside the zone of the dock on A. From here on the usual rules apply, so after leaving again
    // the hide delay alone is enough, without the rest of the 4 s.
    desktop.moveTo({1400, 450});
    desktop.moveTo(awayOnA);
    clock.advance(1.0);
    EXPECT_FALSE(controller->isShown());
}

TEST_F(DockVisibilityTest, WhatIsInUseKeepsTheDockShown) {
    struct Case {
        const char* name;
        std::function<void(DockController&, FakeDockView&, FakeDockPanel&, Defaults&)> use;
        bool staysShown;
    };
    // Search text alone does not hold the dock; it needs the keyboard in the panel or open results
    // beside it. Even a single space counts as text.
    const Case cases[] = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, false},
        {"auto-hide off", [](auto&, auto&, auto&, Defaults& d) { d.set("autoHide", false); }, true},
        {"internal drag",
         [](DockController& c, auto&, auto&, auto&) { c.setInternalDragActive(true); }, true},
        {"external drag inside",
         [](DockController& c, auto&, auto&, auto&) { DockTestPeer::externalDragInside(c) = true; },
         true},
        {"menu", [](DockController& c, auto&, auto&, auto&) { c.setMenuOpen(true); }, true},
        {"moving", [](DockController& c, auto&, auto&, auto&) { DockTestPeer::moving(c) = true; },
         true},
        {"browser panel", [this](auto&, auto&, auto&, auto&) { browser->anyOpen = true; }, true},
        {"search text in the key panel",
         [](auto&, FakeDockView& v, FakeDockPanel& p, auto&) {
             v.setSearchText(" ");
             p.setKey(true);
         },
         true},
        {"search text with results open",
         [this](auto&, FakeDockView& v, auto&, auto&) {
             v.setSearchText("abc");
             browser->anyOpen = true;
         },
         true},
        {"search text, nothing focused",
         [](auto&, FakeDockView& v, auto&, auto&) { v.setSearchText("abc"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        // The auto-hide case changes the stored settings, which outlive the controller. Without
        // the reset each later case would stay shown.
        Settings(defaults).resetToDefaults();
        desktop.placePointer(awayOnB);
        start();
        showOnBThenLeave();
        // The pointer has already left, so the hide delay is running when the use begins. The
        // auto-hide case only changes the setting and applies nothing, so the hide check has to
        // read the current value.
        c.use(*controller, *view, *panel, defaults);
        clock.advance(5);
        EXPECT_EQ(controller->isShown(), c.staysShown);
    }
}

TEST_F(DockVisibilityTest, HidingClearsTheSearchAndClosesTheBrowser) {
    start();
    showOnBThenLeave();
    view->setSearchText("abc");
    browser->anyOpen = true;
    controller->hide();
    EXPECT_EQ(view->searchText(), "");
    EXPECT_FALSE(browser->anyOpen);
    EXPECT_EQ(panel->resignCount(), 1);
}

TEST_F(DockVisibilityTest, ClosingTheLastBrowserPanelStartsTheHideDelayFresh) {
    start();
    showOnBThenLeave();
    browser->anyOpen = true;
    clock.advance(3);
    browser->anyOpen = false;
    // The pointer left over 3 s ago, long past the delay. Without a fresh start here the dock
    // would vanish together with its last panel.
    controller->panelsChanged();
    clock.advance(0.75);
    EXPECT_TRUE(controller->isShown());
    clock.advance(0.2);
    EXPECT_FALSE(controller->isShown());
}

TEST_F(DockVisibilityTest, RevealOnTheSameScreenRenewsTheHoldWithoutMoving) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    const int animations = panel->animationCount();
    clock.advance(3);
    controller->reveal();
    EXPECT_EQ(panel->animationCount(), animations);
    // 3 + 3 s is more than one hold and one hide delay together, so the dock is still there only
    // because the second reveal renewed the hold.
    clock.advance(3);
    EXPECT_TRUE(controller->isShown());
}

TEST_F(DockVisibilityTest, RevealOnAnotherScreenGlidesThere) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    desktop.placePointer(awayOnB);
    controller->reveal();
    EXPECT_EQ(screenId(), "S1");
    // The slide starts at the dock's place on A, not from beyond B's edge as when a hidden dock
    // appears.
    EXPECT_EQ(panel->lastAnimationStart(), dockOnA);
    EXPECT_EQ(panel->frame(), dockOnB);
}

TEST_F(DockVisibilityTest, RevealWithThePointerOffEveryScreenUsesTheFirst) {
    start();
    desktop.placePointer({-100, -100});
    controller->reveal();
    EXPECT_EQ(screenId(), "S0");
}

TEST_F(DockVisibilityTest, AScreenThatGoesAwayHandsTheDockToTheFirstScreen) {
    start();
    desktop.placePointer(awayOnB);
    controller->reveal();
    desktop.changeScreens({{"S0", frameA, frameA}});
    EXPECT_EQ(screenId(), "S0");
    EXPECT_EQ(panel->frame(), dockOnA);
}

TEST_F(DockVisibilityTest, AScreenThatChangesSizeKeepsTheDock) {
    start();
    desktop.placePointer(awayOnB);
    controller->reveal();
    const Rect taller(1440, 0, 1920, 1200);
    desktop.changeScreens({{"S0", frameA, frameA}, {"S1", taller, taller}});
    EXPECT_EQ(screenId(), "S1");
    // Screens are matched by their id, so a new frame does not count as a lost screen. The dock is
    // centred again, (1200 - 400) / 2 = 400, and its x stays because the right edge has not moved.
    EXPECT_EQ(panel->frame(), Rect(3264, 400, 92, 400));
}

TEST_F(DockVisibilityTest, WithAutoHideOffTheDockStaysOnTheFirstScreen) {
    defaults.set("autoHide", false);
    start();
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(screenId(), "S0");
    desktop.moveTo(outerEdgeB);
    clock.advance(10);
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(screenId(), "S0");

    // First means first in the list, not leftmost: S0 is still there, but S1 now stands ahead of
    // it.
    desktop.changeScreens({{"S1", frameB, frameB}, {"S0", frameA, frameA}});
    EXPECT_EQ(screenId(), "S1");
    // Shown for good, it wakes nobody while the user does nothing.
    EXPECT_EQ(DockTestPeer::visibleTimer(*controller), nullptr);
}

TEST_F(DockVisibilityTest, ApplyingAutoHideShowsOrLetsTheDockHide) {
    start();
    defaults.set("autoHide", false);
    controller->applyAutoHide();
    EXPECT_TRUE(controller->isShown());
    EXPECT_EQ(screenId(), "S0");
    EXPECT_EQ(DockTestPeer::visibleTimer(*controller), nullptr);

    defaults.set("autoHide", true);
    controller->applyAutoHide();
    // One second is enough, so turning auto-hide back on gives the dock no 4 s hold.
    clock.advance(1);
    EXPECT_FALSE(controller->isShown());
}

} // namespace

namespace {

TEST_F(DockVisibilityTest, TheShortcutBringsTheDockInWithTheKeyboardAndLetsItGo) {
    start();
    ASSERT_FALSE(controller->isShown());
    // One call goes both ways: on a hidden dock it shows it and takes the keyboard, and on a dock
    // that has the keyboard it gives that back and hides.
    controller->toggleKeyboard();
    EXPECT_TRUE(controller->isShown());
    EXPECT_TRUE(panel->isKeyWindow());
    EXPECT_EQ(view->searchFocusCount(), 1);

    // While it has the keyboard it stays, with the pointer far away and the field empty.
    clock.advance(DockVisibility::revealHold + Settings(defaults).hideDelay() + 5);
    EXPECT_TRUE(controller->isShown());

    // Pressed again: the keyboard goes back and the dock slides out.
    view->setSearchText("typed");
    controller->toggleKeyboard();
    EXPECT_FALSE(panel->isKeyWindow());
    EXPECT_FALSE(controller->isShown());
    EXPECT_EQ(view->searchText(), "");

    // Another window taking the keyboard lets the dock hide as usual.
    controller->toggleKeyboard();
    panel->setKey(false);
    // The toggle has only just shown the dock, so the wait covers the hold as well as the hide
    // delay.
    clock.advance(DockVisibility::revealHold + Settings(defaults).hideDelay() + 0.5);
    EXPECT_FALSE(controller->isShown());
}

// The dock is already shown here, so the first toggle only gives it the keyboard. The second takes
// that back but leaves the dock in place, because sliding out belongs to auto-hide.
TEST_F(DockVisibilityTest, LettingGoWithoutAutoHideKeepsTheDock) {
    Settings(defaults).setAutoHide(false);
    start();
    controller->toggleKeyboard();
    controller->toggleKeyboard();
    EXPECT_FALSE(panel->isKeyWindow());
    EXPECT_TRUE(controller->isShown());
}

} // namespace
