#include "DockControllerFixture.h"

#include "dock/DockViewHost.h"
#include "dock/HoverLabel.h"

#include <QMenu>
#include <QTemporaryDir>

namespace {

TEST_F(DockControllerTest, StartsHiddenWithThePanelBuiltAndEntriesLoaded) {
    store.append({"/kept/one"});
    start();
    EXPECT_FALSE(controller->isShown);
    EXPECT_FALSE(panel->visible());
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].path, "/kept/one");
}

struct DwellCase {
    const char* name;
    Point at;
    double delay;
    const char* screen;
};

TEST_F(DockControllerTest, RestingAtTheEdgeShowsTheDockAfterItsDelay) {
    const DwellCase cases[] = {
        {"outer edge", outerEdgeB, 0.15, "S1"},
        {"seam", seamA, 0.12, "S0"},
        {"seam, 2 points into the next screen", {1442, 450}, 0.12, "S0"},
    };
    for (const DwellCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        desktop.placePointer(awayOnB);
        start();
        desktop.moveTo(c.at);
        clock.advance(c.delay - 0.01);
        EXPECT_FALSE(controller->isShown);
        clock.advance(0.01);
        EXPECT_TRUE(controller->isShown);
        EXPECT_EQ(screenId(), c.screen);
        EXPECT_TRUE(panel->visible());
        EXPECT_EQ(panel->frame(), QString(c.screen) == "S0" ? dockOnA : dockOnB);
        EXPECT_EQ(panel->alpha(), 1);
    }
}

TEST_F(DockControllerTest, TheDockSlidesInFromBeyondTheEdge) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    const Rect slidOut(dockOnB.minX() + 36, dockOnB.minY(), dockOnB.width(), dockOnB.height());
    EXPECT_EQ(panel->lastAnimationStart(), slidOut);
    EXPECT_EQ(panel->lastDuration(), 0.2);
}

TEST_F(DockControllerTest, MovingAlongTheEdgeKeepsTheRunningDwell) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.1);
    desktop.moveTo({3360, 700});
    desktop.moveTo({3359, 800});
    clock.advance(0.05);
    EXPECT_TRUE(controller->isShown);
}

TEST_F(DockControllerTest, MovingToAnotherScreensEdgeRestartsTheDwellThere) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.1);
    desktop.moveTo(seamA);
    clock.advance(0.1);
    EXPECT_FALSE(controller->isShown);
    clock.advance(0.02);
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(screenId(), "S0");
}

TEST_F(DockControllerTest, LeavingTheBandBeforeTheDwellEndsCancelsIt) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.1);
    desktop.moveTo({3357, 500}); // 3 points in: outside the 2-point band
    EXPECT_EQ(controller->dwellWork, nullptr);
    clock.advance(1);
    EXPECT_FALSE(controller->isShown);
}

TEST_F(DockControllerTest, ADwellWhosePointerLeftUnseenDoesNotShow) {
    start();
    desktop.moveTo(outerEdgeB);
    desktop.placePointer(awayOnB);
    clock.advance(0.15);
    EXPECT_FALSE(controller->isShown);
    EXPECT_EQ(controller->dwellWork, nullptr);
}

TEST_F(DockControllerTest, AHeldButtonWithoutAFileDragNeverShows) {
    struct Case {
        const char* name;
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
        desktop.releaseLeft();
        desktop.placePointer(awayOnB);
        start();
        c.pressAndDrag(desktop);
        desktop.moveTo(outerEdgeB);
        desktop.moveTo(seamA);
        clock.advance(1);
        EXPECT_FALSE(controller->isShown);
        EXPECT_EQ(controller->dwellWork, nullptr);
    }
}

TEST_F(DockControllerTest, AFileDragShowsAtOnceAtAnOuterEdgeAndAfterTheSeamDelayAtASeam) {
    start();
    desktop.pressLeft();
    desktop.beginDrag(true);
    desktop.moveTo(outerEdgeB);
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(screenId(), "S1");

    controller->hide();
    desktop.moveTo(seamA);
    EXPECT_FALSE(controller->isShown);
    clock.advance(0.12);
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(screenId(), "S0");
}

TEST_F(DockControllerTest, LeftAndRightPressesAnywhereGoToTheBrowser) {
    start();
    desktop.moveTo(awayOnB);
    browser->calls.clear();
    desktop.pressLeft();
    desktop.releaseLeft();
    desktop.pressRight();
    const QString at = QStringLiteral("pointerPressed %1 %2").arg(awayOnB.x).arg(awayOnB.y);
    EXPECT_EQ(browser->calls, QStringList({at, at}));
}

TEST_F(DockControllerTest, TheButtonWatchChecksWhileNoPointerEventsArrive) {
    start();
    desktop.pressLeft();
    desktop.beginDrag(true);
    desktop.placePointer(outerEdgeB);
    clock.advance(0.05);
    EXPECT_TRUE(controller->isShown);

    desktop.releaseLeft();
    clock.advance(0.05);
    EXPECT_EQ(controller->buttonTimer, nullptr);
}

TEST_F(DockControllerTest, PointerEventsAreCheckedWithoutAskingTheDesktopAgain) {
    // Every question about the pointer is a round trip to the X server; events come with
    // the point and the button instead.
    start();
    const int asked = desktop.pointerQueries();
    desktop.moveTo(awayOnA);
    desktop.moveTo(outerEdgeB);
    EXPECT_TRUE(controller->dwellWork) << "hidden, at the edge";
    desktop.pressLeft();
    desktop.beginDrag(true);
    desktop.moveTo(seamA);
    EXPECT_EQ(controller->dwellFrame, frameA) << "a file drag at a seam";
    desktop.moveTo(outerEdgeB);
    ASSERT_TRUE(controller->isShown) << "a file drag at an outer edge";
    desktop.moveTo(awayOnA);
    EXPECT_TRUE(controller->leftAt) << "shown, pointer outside the zone";
    EXPECT_EQ(desktop.pointerQueries(), asked);
}

TEST_F(DockControllerTest, AZeroRevealDelayShowsOnTheFirstEventWithoutWaiting) {
    defaults.set("revealDelay", 0.0);
    start();
    desktop.moveTo(outerEdgeB);
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(controller->dwellWork, nullptr);
}

TEST_F(DockControllerTest, HidesAfterTheHideDelayOutsideTheZone) {
    start();
    showOnBThenLeave();
    clock.advance(0.8);
    EXPECT_TRUE(controller->isShown);
    clock.advance(0.1);
    EXPECT_FALSE(controller->isShown);
    EXPECT_EQ(controller->visibleTimer, nullptr);

    const Rect slidOut(dockOnB.minX() + 36, dockOnB.minY(), dockOnB.width(), dockOnB.height());
    EXPECT_EQ(panel->frame(), slidOut);
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(panel->lastDuration(), 0.18);
    EXPECT_TRUE(panel->visible());
    panel->finishAnimation();
    EXPECT_FALSE(panel->visible());
}

TEST_F(DockControllerTest, ComingBackIntoTheZoneRestartsTheHideDelay) {
    start();
    showOnBThenLeave();
    clock.advance(0.5);
    desktop.moveTo({3250, 500});
    desktop.moveTo(awayOnB);
    clock.advance(0.8);
    EXPECT_TRUE(controller->isShown);
    clock.advance(0.1);
    EXPECT_FALSE(controller->isShown);
}

TEST_F(DockControllerTest, TheZoneReaches24PointsAroundTheDockAndPastTheScreenEdge) {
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
        controller->leftAt.reset();
        controller->evaluateHide(c.p);
        EXPECT_EQ(!controller->leftAt.has_value(), c.inside);
    }
}

TEST_F(DockControllerTest, AHiddenDockOnlyFinishesSlidingOutWhileStillHidden) {
    start();
    showOnBThenLeave();
    clock.advance(1);
    ASSERT_FALSE(controller->isShown);
    controller->reveal();
    panel->finishAnimation();
    EXPECT_TRUE(panel->visible());
}

TEST_F(DockControllerTest, RevealHoldsTheDockFourSeconds) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    EXPECT_EQ(screenId(), "S0");
    clock.advance(4.7);
    EXPECT_TRUE(controller->isShown);
    clock.advance(0.5);
    EXPECT_FALSE(controller->isShown);
}

TEST_F(DockControllerTest, RevealsHoldEndsOnceThePointerEnteredAndLeft) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    desktop.moveTo({1400, 450});
    desktop.moveTo(awayOnA);
    clock.advance(1.0);
    EXPECT_FALSE(controller->isShown);
}

TEST_F(DockControllerTest, WhatIsInUseKeepsTheDockShown) {
    struct Case {
        const char* name;
        std::function<void(DockController&, FakeDockView&, FakeDockPanel&, Defaults&)> use;
        bool staysShown;
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, false},
        {"auto-hide off", [](auto&, auto&, auto&, Defaults& d) { d.set("autoHide", false); }, true},
        {"internal drag",
         [](DockController& c, auto&, auto&, auto&) { c.setInternalDragActive(true); }, true},
        {"external drag inside",
         [](DockController& c, auto&, auto&, auto&) { c.externalDragInside = true; }, true},
        {"menu", [](DockController& c, auto&, auto&, auto&) { c.setMenuOpen(true); }, true},
        {"moving", [](DockController& c, auto&, auto&, auto&) { c.movingDock = true; }, true},
        {"browser panel",
         [](DockController& c, auto&, auto&, auto&) {
             static_cast<FakeBrowser&>(c.browser()).anyOpen = true;
         },
         true},
        {"search text in the key panel",
         [](auto&, FakeDockView& v, FakeDockPanel& p, auto&) {
             v.setSearchText(" ");
             p.setKey(true);
         },
         true},
        {"search text with results open",
         [](DockController& c, FakeDockView& v, auto&, auto&) {
             v.setSearchText("abc");
             static_cast<FakeBrowser&>(c.browser()).anyOpen = true;
         },
         true},
        {"search text, nothing focused",
         [](auto&, FakeDockView& v, auto&, auto&) { v.setSearchText("abc"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.reset();
        Settings(defaults).resetToDefaults();
        desktop.placePointer(awayOnB);
        start();
        showOnBThenLeave();
        c.use(*controller, *view, *panel, defaults);
        clock.advance(5);
        EXPECT_EQ(controller->isShown, c.staysShown);
    }
}

TEST_F(DockControllerTest, HidingClearsTheSearchAndClosesTheBrowser) {
    start();
    showOnBThenLeave();
    view->setSearchText("abc");
    browser->anyOpen = true;
    controller->hide();
    EXPECT_EQ(view->searchText(), "");
    EXPECT_FALSE(browser->anyOpen);
    EXPECT_EQ(panel->resignCount(), 1);
}

TEST_F(DockControllerTest, ClosingTheLastBrowserPanelStartsTheHideDelayFresh) {
    start();
    showOnBThenLeave();
    browser->anyOpen = true;
    clock.advance(3);
    browser->anyOpen = false;
    controller->panelsChanged();
    clock.advance(0.75);
    EXPECT_TRUE(controller->isShown);
    clock.advance(0.2);
    EXPECT_FALSE(controller->isShown);
}

TEST_F(DockControllerTest, RevealOnTheSameScreenRenewsTheHoldWithoutMoving) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    const int animations = panel->animationCount();
    clock.advance(3);
    controller->reveal();
    EXPECT_EQ(panel->animationCount(), animations);
    clock.advance(3);
    EXPECT_TRUE(controller->isShown);
}

TEST_F(DockControllerTest, RevealOnAnotherScreenGlidesThere) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    desktop.placePointer(awayOnB);
    controller->reveal();
    EXPECT_EQ(screenId(), "S1");
    EXPECT_EQ(panel->lastAnimationStart(), dockOnA);
    EXPECT_EQ(panel->frame(), dockOnB);
}

TEST_F(DockControllerTest, RevealWithThePointerOffEveryScreenUsesTheFirst) {
    start();
    desktop.placePointer({-100, -100});
    controller->reveal();
    EXPECT_EQ(screenId(), "S0");
}

TEST_F(DockControllerTest, AScreenThatGoesAwayHandsTheDockToTheFirstScreen) {
    start();
    desktop.placePointer(awayOnB);
    controller->reveal();
    desktop.changeScreens({{"S0", frameA, frameA}});
    EXPECT_EQ(screenId(), "S0");
    EXPECT_EQ(panel->frame(), dockOnA);
}

TEST_F(DockControllerTest, AScreenThatChangesSizeKeepsTheDock) {
    start();
    desktop.placePointer(awayOnB);
    controller->reveal();
    const Rect taller(1440, 0, 1920, 1200);
    desktop.changeScreens({{"S0", frameA, frameA}, {"S1", taller, taller}});
    EXPECT_EQ(screenId(), "S1");
    EXPECT_EQ(panel->frame(), Rect(3264, 400, 92, 400));
}

TEST_F(DockControllerTest, WithAutoHideOffTheDockStaysOnTheFirstScreen) {
    defaults.set("autoHide", false);
    start();
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(screenId(), "S0");
    desktop.moveTo(outerEdgeB);
    clock.advance(10);
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(screenId(), "S0");

    desktop.changeScreens({{"S1", frameB, frameB}, {"S0", frameA, frameA}});
    EXPECT_EQ(screenId(), "S1");
}

TEST_F(DockControllerTest, ApplyingAutoHideShowsOrLetsTheDockHide) {
    start();
    defaults.set("autoHide", false);
    controller->applyAutoHide();
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(screenId(), "S0");

    defaults.set("autoHide", true);
    controller->applyAutoHide();
    clock.advance(1);
    EXPECT_FALSE(controller->isShown);
}

TEST_F(DockControllerTest, StoreChangesReloadTheEntries) {
    start();
    QTemporaryDir dir;
    store.append({dir.path()});
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].path, dir.path());
    EXPECT_TRUE(view->entries()[0].isFolder);
}

TEST_F(DockControllerTest, ChoosingAnotherEdgeBringsTheDockInCentredThere) {
    start();
    desktop.placePointer(awayOnA);
    controller->reveal();
    controller->setEdge(DockEdge::bottom);
    EXPECT_EQ(controller->edge, DockEdge::bottom);
    EXPECT_EQ(Settings(defaults).edge(), DockEdge::bottom);
    EXPECT_EQ(view->edgeChanges(), 1);
    EXPECT_TRUE(controller->isShown);
    EXPECT_EQ(panel->frame(), Rect(520, 4, 400, 92));
}

TEST_F(DockControllerTest, TheOptionsMenuKeepsTheDockWhileOpen) {
    start();
    EXPECT_EQ(controller->optionsMenu(), nullptr);
    controller->optionsMenuProvider = [] { return std::make_unique<QMenu>(); };
    std::unique_ptr<QMenu> menu = controller->optionsMenu();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(controller->menuOpen());
    Q_EMIT menu->aboutToHide();
    EXPECT_FALSE(controller->menuOpen());
}

TEST_F(DockControllerTest, MenusDragsAndHidingTakeTheHoverLabelDown) {
    const std::function<void(DockController&)> takers[] = {
        [](DockController& c) { c.viewHost().setMenuOpen(true); },
        [](DockController& c) { c.viewHost().setInternalDragActive(true); },
        [](DockController& c) { c.hide(); },
    };
    start();
    QWidget tile;
    tile.show();
    for (const auto& take : takers) {
        controller->reveal();
        controller->viewHost().hoverLabelShow("name", "detail", &tile, QRectF(0, 0, 10, 10));
        ASSERT_EQ(controller->hoverLabel().owner(), &tile);
        take(*controller);
        EXPECT_EQ(controller->hoverLabel().owner(), nullptr);
        controller->setMenuOpen(false);
        controller->setInternalDragActive(false);
    }
}

TEST_F(DockControllerTest, TheDockIsAsThickAsItsSizeSays) {
    const struct {
        double size;
        double thickness;
    } cases[] = {{0.7, 64}, {1.0, 92}, {1.3, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        controller.reset();
        defaults.set("size", c.size);
        start();
        controller->reveal();
        EXPECT_EQ(panel->frame(), Rect(3360 - c.thickness - 4, 340, c.thickness, 400));
    }
}

TEST_F(DockControllerTest, TheViewSeesTheControllersState) {
    start();
    DockViewHost& host = controller->viewHost();
    EXPECT_FALSE(host.isShown());
    controller->reveal();
    EXPECT_TRUE(host.isShown());
    EXPECT_EQ(host.panelFrame(), dockOnB);
    EXPECT_EQ(host.edge(), DockEdge::right);
    controller->movingDock = true;
    EXPECT_TRUE(host.movingDock());
    controller->setMenuOpen(true);
    EXPECT_TRUE(host.menuOpen());
    browser->anyOpen = true;
    host.browserCloseAll();
    EXPECT_FALSE(browser->anyOpen);
}

TEST_F(DockControllerTest, GroupEntriesAndGroupsMadeFromTheViewGoThroughTheGroupStore) {
    start();
    const QString id = controller->viewHost().groupStoreCreate("Work", {"/a", "/b"});
    controller->viewHost().groupStoreAdd(id, {"/c"});
    ASSERT_TRUE(groups.group(id));
    EXPECT_EQ(groups.group(id)->items, QStringList({"/a", "/b", "/c"}));
    EXPECT_EQ(controller->viewHost().groupStoreGroup(id), groups.group(id));
    store.append({"group:" + id});
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].groupID(), id);
    controller->viewHost().groupStoreDelete(id);
    EXPECT_FALSE(groups.group(id));
}

TEST_F(DockControllerTest, ADragOverTheDockPinsItsTopEndUntilItLeaves) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    controller->viewHost().dragEntered();
    EXPECT_EQ(controller->anchorStart, dockOnB.maxY());
    view->setLength(500);
    controller->relayout(false);
    EXPECT_EQ(panel->frame(), Rect(3264, dockOnB.maxY() - 500, 92, 500));

    controller->viewHost().dragExited();
    EXPECT_FALSE(controller->anchorStart);
    EXPECT_FALSE(controller->externalDragInside);
    EXPECT_EQ(panel->frame(), Rect(3264, 290, 92, 500));
    EXPECT_TRUE(view->lastLayoutAnimated());
}

TEST_F(DockControllerTest, ADragOfOwnTileKeepsTheAnchorWhenItLeavesTheDock) {
    start();
    desktop.moveTo(outerEdgeB);
    clock.advance(0.15);
    controller->viewHost().setInternalDragActive(true);
    controller->viewHost().dragEntered();
    controller->viewHost().dragExited();
    EXPECT_EQ(controller->anchorStart, dockOnB.maxY());
    controller->viewHost().setInternalDragActive(false);
    controller->viewHost().dragExited();
    EXPECT_FALSE(controller->anchorStart);
}

TEST_F(DockControllerTest, OpenFoldersFollowAppActivationAndThePollWhileShown) {
    fileManager.running = true;
    start();
    finderQueue.drain();
    auto openOnly = [this] {
        QStringList paths;
        for (const DockEntry& e : view->entries())
            if (!e.pinned && e.open)
                paths.append(e.path);
        return paths;
    };

    fileManager.answer.output = "/x/\n";
    desktop.activateApp();
    finderQueue.drain();
    EXPECT_EQ(openOnly(), QStringList{"/x"});

    fileManager.answer.output = "/y/\n";
    clock.advance(1.5);
    EXPECT_EQ(finderQueue.pending(), 0) << "no poll while hidden";

    controller->reveal();
    finderQueue.drain();
    EXPECT_EQ(openOnly(), QStringList{"/y"});
    fileManager.answer.output = "/z/\n";
    clock.advance(1.5);
    finderQueue.drain();
    EXPECT_EQ(openOnly(), QStringList{"/z"});
}

} // namespace
