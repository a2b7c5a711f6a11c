/*
 * Checks that presses, store changes, menus, the size setting, group edits and the list of open
 * folders pass through the dock controller to the view, the panel, the browser and the stores. A
 * test puts what it needs into the defaults and stores, calls start(), then acts on the desktop,
 * the clock or the view host and reads the result. Queries about open folders wait in finderQueue,
 * so an answer reaches the view once the test drains it.
 */
#include "DockControllerFixture.h"
#include "DockTestPeer.h"

#include "dock/DockViewHost.h"
#include "dock/HoverLabel.h"

#include <QMenu>
#include <QTemporaryDir>

namespace {

TEST_F(DockControllerTest, StartsHiddenWithThePanelBuiltAndEntriesLoaded) {
    store.append({"/kept/one"});
    start();
    EXPECT_FALSE(controller->isShown());
    EXPECT_FALSE(panel->visible());
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].path, "/kept/one");
}

TEST_F(DockControllerTest, LeftAndRightPressesAnywhereGoToTheBrowser) {
    start();
    desktop.moveTo(awayOnB);
    browser->calls.clear();
    desktop.pressLeft();
    desktop.releaseLeft();
    desktop.pressRight();
    const QString at = QStringLiteral("pointerPressed %1 %2").arg(awayOnB.x).arg(awayOnB.y);
    // The button is not part of the string, so both presses give the same one. A call for the
    // release would make a third and fail the comparison.
    EXPECT_EQ(browser->calls, QStringList({at, at}));
}

TEST_F(DockControllerTest, StoreChangesReloadTheEntries) {
    start();
    QTemporaryDir dir;
    // The directory exists on disk, so the entry can come out as a folder. The append alone has to
    // cause the reload, as nothing else is called before the check.
    store.append({dir.path()});
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].path, dir.path());
    EXPECT_TRUE(view->entries()[0].isFolder);
}

TEST_F(DockControllerTest, TheOptionsMenuKeepsTheDockWhileOpen) {
    start();
    EXPECT_EQ(controller->optionsMenu(), nullptr);
    controller->optionsMenuProvider = [] { return std::make_unique<QMenu>(); };
    std::unique_ptr<QMenu> menu = controller->optionsMenu();
    ASSERT_NE(menu, nullptr);
    // The menu is never popped up: the flag follows its two signals, so emitting them is enough.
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
        // Clears what the taker set, so that the next round starts with neither flag on.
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
        // The old controller goes before the size changes, so that start() makes one that reads
        // the new value.
        controller.reset();
        defaults.set("size", c.size);
        start();
        controller->reveal();
        // The right side stays 4 points short of 3360 whatever the thickness: at size 1.0, x is
        // 3360 - 92 - 4 = 3264 and the dock ends at 3356.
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
    DockTestPeer::moving(*controller) = true;
    EXPECT_TRUE(host.movingDock());
    controller->setMenuOpen(true);
    EXPECT_TRUE(host.menuOpen());
    browser->anyOpen = true;
    host.browserCloseAll();
    EXPECT_FALSE(browser->anyOpen);
}

TEST_F(DockControllerTest, GroupEntriesAndGroupsMadeFromTheViewGoThroughTheGroupStore) {
    start();
    store.append({"/a", "/b"});
    const QString id = controller->viewHost().tileDroppedOnTile("/a", "/b").value();
    controller->viewHost().itemsDroppedOnGroup(id, {"/c"}, false);
    ASSERT_TRUE(groups.group(id));
    EXPECT_EQ(groups.group(id)->items, QStringList({"/a", "/b", "/c"}));
    EXPECT_EQ(controller->viewHost().groupStoreGroup(id), groups.group(id));
    // "/a" and "/b" left the dock for the group and "/c" was never in it, so the group's tile is
    // the only entry.
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].groupID(), id);
    controller->viewHost().ungroup("group:" + id);
    EXPECT_FALSE(groups.group(id));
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
    // The new answer "/y/" is not asked for yet; reveal() below queues a query itself, without
    // waiting for the clock.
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
