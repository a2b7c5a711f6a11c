/*
 * Looks at a dock view through QAccessible, the way a screen reader does: roles, names and
 * actions. The suite installs the program's accessibility support once; the view is then filled,
 * sized, laid out and shown before its elements are queried.
 */
#include "app/Accessibility.h"
#include "AccessibleTree.h"
#include "DockViewRig.h"
#include "dock/DockItemView.h"
#include "dock/GripView.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

struct AccessibilityTest : testing::Test {
    static void SetUpTestSuite() { Accessibility::install(); }
};

TEST_F(AccessibilityTest, TheDocksElementsHaveRolesNamesAndActions) {
    DockViewRig rig;
    const QString folder = rig.tmp.filePath("Projects");
    QDir().mkpath(folder);
    DockEntry projects = DockViewRig::entry(folder);
    projects.isFolder = true;
    DockEntry gone = DockViewRig::entry("/nowhere/old.pdf");
    gone.available = false;
    rig.view.update({projects, DockViewRig::entry("separator:AB"),
                     DockViewRig::entry(rig.file("notes.txt")), gone});
    rig.view.resize(92, int(rig.view.fit(2000)));
    rig.view.layoutItems(false);
    rig.view.show();
    // Compared as a string, so that a failure prints what was found, not only that something was.
    EXPECT_EQ(unnamedElements(rig.view), "");

    QAccessibleInterface* dock = QAccessible::queryAccessibleInterface(&rig.view);
    EXPECT_EQ(dock->role(), QAccessible::ToolBar);
    // Tiles are looked up by key, which for this folder is "k:" followed by its path.
    QAccessibleInterface* tile =
        QAccessible::queryAccessibleInterface(rig.view.tile("k:" + folder));
    EXPECT_EQ(tile->role(), QAccessible::Button);
    EXPECT_EQ(tile->text(QAccessible::Name), "Projects, folder");
    EXPECT_TRUE(tile->state().focusable);
    const QStringList actions = tile->actionInterface()->actionNames();
    EXPECT_TRUE(actions.contains(QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(actions.contains(QAccessibleActionInterface::showMenuAction()));
    // Pressed as a click would, once the caller has its answer.
    rig.host.calls.clear();
    tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Nothing has reached the host yet: the action only queues the press, and the event loop
    // delivers it in processEvents() below. A press handled inside doAction() would fail here.
    EXPECT_TRUE(rig.host.calls.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.host.calls, QStringList{"toggle " + folder});

    QAccessibleInterface* grip = QAccessible::queryAccessibleInterface(rig.view.grip());
    EXPECT_EQ(grip->role(), QAccessible::Separator);
    EXPECT_EQ(grip->text(QAccessible::Name), "Move the dock");
}

} // namespace
