#include "app/Accessibility.h"
#include "BrowserRig.h"
#include "DockRig.h"
#include "DockViewRig.h"
#include "FakeThumbnailer.h"
#include "TestFiles.h"
#include "app/LoginItem.h"
#include "app/SettingsWindow.h"
#include "browser/BrowserPanel.h"
#include "browser/Column.h"
#include "browser/GroupPanel.h"
#include "browser/KeyTable.h"
#include "dock/DockItemView.h"
#include "dock/GripView.h"
#include "panels/FloatingPanel.h"
#include "preview/PreviewPanel.h"

#include <QAccessible>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every element a user acts on (one that takes the keyboard or offers an action) has a role
// that says what it is and a name: the problems found under `root`, one line each.
std::string unnamed(QWidget& root) {
    QStringList problems;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* a,
                                                                     int depth) {
        if (!a || !a->isValid() || a->state().invisible || depth > 20)
            return;
        const QAccessibleActionInterface* actions = a->actionInterface();
        const bool acts = a->state().focusable || (actions && !actions->actionNames().isEmpty());
        const QAccessible::Role role = a->role();
        const bool vague =
            role == QAccessible::NoRole || role == QAccessible::Client || role == QAccessible::Pane;
        if (acts && (vague || a->text(QAccessible::Name).trimmed().isEmpty()))
            problems << QStringLiteral("%1 (role %2) \"%3\"")
                            .arg(a->object() ? a->object()->metaObject()->className() : "?")
                            .arg(int(role))
                            .arg(a->text(QAccessible::Name));
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(&root), 0);
    return problems.join(QStringLiteral("; ")).toStdString();
}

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
    EXPECT_EQ(unnamed(rig.view), "");

    QAccessibleInterface* dock = QAccessible::queryAccessibleInterface(&rig.view);
    EXPECT_EQ(dock->role(), QAccessible::ToolBar);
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
    EXPECT_TRUE(rig.host.calls.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.host.calls, QStringList{"toggle " + folder});

    QAccessibleInterface* grip = QAccessible::queryAccessibleInterface(rig.view.grip());
    EXPECT_EQ(grip->role(), QAccessible::Separator);
    EXPECT_EQ(grip->text(QAccessible::Name), "Move the dock");
}

TEST_F(AccessibilityTest, AColumnThePreviewAndAGroupPanelHaveRolesAndNames) {
    QTemporaryDir tmp;
    writeTestFile(tmp.filePath("a.txt"), "a");
    writeTestFile(tmp.filePath("b.txt"), "b");
    QDir().mkpath(tmp.filePath("Sub"));
    BrowserRig rig;
    FakeThumbnailer thumbnails;
    ManualQueue pdfQueue, decodeQueue;
    auto owned = std::make_unique<PreviewPanel>(
        PreviewPanel::Services{rig.defaults, rig.desktop, rig.workspace, rig.tags, thumbnails,
                               pdfQueue, decodeQueue, rig.fileActions});
    PreviewPanel& preview = *owned;
    BrowserPanel browser(rig.dock, rig.services(std::move(owned)));
    browser.toggle(tmp.path(), Rect(1350, 500, 80, 60));
    rig.listQueue.drain();
    Column& column = *browser.columns().front();
    EXPECT_EQ(unnamed(column.panel()), "");

    // The rows say what they are called and which is selected.
    QTest::mouseClick(column.table().viewport(), Qt::LeftButton, Qt::NoModifier,
                      column.table().visualRect(column.table().model()->index(1, 0)).center());
    ASSERT_TRUE(preview.isVisible());
    decodeQueue.drain();
    EXPECT_EQ(unnamed(preview.panel()), "");

    const QString id =
        rig.groups.create("Work", {tmp.filePath("Sub"), tmp.filePath("a.txt")}).value();
    browser.toggleGroup(id, Rect(1350, 500, 80, 80), false);
    ASSERT_NE(browser.group(), nullptr);
    EXPECT_EQ(unnamed(browser.group()->panel()), "");
}

TEST_F(AccessibilityTest, TheSettingsWindowsControlsCarryTheirLabels) {
    DockRig rig;
    rig.desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    auto dock = rig.makeController(300);
    dock->start();
    QTemporaryDir dir;
    LoginItem login{rig.defaults, dir.filePath("autostart/tenvo.desktop"), "/usr/bin/tenvo-dock"};
    SettingsWindow window(SettingsWindow::Services{*dock, rig.defaults, login, rig.searchIndex,
                                                   rig.clock, rig.notes, rig.shortcut});
    window.present();
    EXPECT_EQ(unnamed(window), "");
}

} // namespace
