/*
 * Runs the app delegate on a rig of fakes and checks its menu, tray icon, about box, toast, first
 * launch and global shortcut. SetUp() launches the app, so every test starts just after a first
 * launch. The menu is filled again for each look, so a test changes the settings or the store and
 * then reads the rows anew. Delayed work happens when a test advances the clock, and the file
 * manager's answer arrives when finderQueue is drained.
 */
#include "app/AppDelegate.h"
#include "Contrast.h"
#include "DockRig.h"
#include "app/AppDelegate.h"
#include "app/LoginItem.h"
#include "model/Settings.h"
#include "tags/Toast.h"

#include <QApplication>

#include <QActionGroup>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The share of the image's pixels that stand out from `background` by at least `ratio`.
double shareStandingOut(const QImage& image, const QColor& background, double ratio) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (contrast(image.pixelColor(x, y), background) >= ratio)
                ++count;
    // The cast comes before the division, which would otherwise drop the fraction. The image must
    // not be empty: 0.0 / 0 is NaN, which fails every comparison.
    return double(count) / (image.width() * image.height());
}

// One menu row reduced to what the tests compare. A separator gets the title "---", and the key is
// in portable text, so it does not depend on the language.
struct Row {
    QString title;
    QString key;
    bool checkable;
    bool checked;
};

// The rig is a base class, so the fakes it holds are destroyed after app, which is handed them as
// its services.
class AppDelegateTest : public testing::Test, protected DockRig {
protected:
    void SetUp() override {
        desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
        fileManager.running = true;
        auto dock = makeController(300);
        app = std::make_unique<AppDelegate>(
            AppDelegate::Services{defaults, clock, login, toast, notes, shortcut}, std::move(dock));
        // Counts as a first launch: it switches login on and leaves the dock hidden until its
        // delay has passed on the clock.
        app->applicationDidFinishLaunching();
    }

    // fill() replaces the rows of an earlier call, so the result shows the state of this moment.
    // Fetch an action again after another fill and do not keep the old pointer.
    std::vector<Row> rows(QMenu& menu) {
        app->fill(menu);
        std::vector<Row> out;
        for (QAction* a : menu.actions())
            out.push_back({a->isSeparator() ? "---" : a->text(),
                           a->shortcut().toString(QKeySequence::PortableText), a->isCheckable(),
                           a->isChecked()});
        return out;
    }
    // Fills the menu too, then gives the first row with exactly this title, or nullptr. Tests that
    // trigger the result at once count on the row being there.
    QAction* action(QMenu& menu, const QString& title) {
        app->fill(menu);
        for (QAction* a : menu.actions())
            if (a->text() == title)
                return a;
        return nullptr;
    }

    // dir and login stand before app because members are destroyed in reverse order: the delegate
    // goes first, while the login item it was given still exists.
    QTemporaryDir dir;
    LoginItem login{defaults, dir.filePath("autostart/tenvo.desktop"), "/usr/bin/tenvo-dock"};
    std::unique_ptr<AppDelegate> app;
};

TEST_F(AppDelegateTest, MenuHasItsRowsInOrder) {
    QMenu menu;
    // Other tests read rows by their index here: 6 is the position menu, 7 auto-hide, 8 the open
    // folders, 10 login. A row added or moved here changes those numbers as well.
    const std::vector<Row> expected = {
        {"Show Dock", "", false, false},
        {"Search\u2026", "", false, false},
        {"Add Folder to Dock\u2026", "", false, false},
        {"Add Separator", "", false, false},
        {"New Group", "", false, false},
        {"---", "", false, false},
        {"Position on Screen", "", false, false},
        {"Auto-hide (show at the right edge)", "", true, true},
        {"Show Folders Open in Files", "", true, true},
        {"---", "", false, false},
        {"Start at Login", "", true, true}, // switched on by the first launch
        {"---", "", false, false},
        {"Settings\u2026", "Ctrl+,", false, false},
        {"About Tenvo Dock", "", false, false},
        {"Quit Tenvo Dock", "Ctrl+Q", false, false},
    };
    const auto got = rows(menu);
    // Stops on a different count, so the loop cannot read past the end of the shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].title, expected[i].title) << i;
        EXPECT_EQ(got[i].key, expected[i].key) << i;
        EXPECT_EQ(got[i].checkable, expected[i].checkable) << i;
        EXPECT_EQ(got[i].checked, expected[i].checked) << i;
    }
    for (QAction* a : menu.actions())
        EXPECT_TRUE(a->isEnabled());
}

TEST_F(AppDelegateTest, StatesFollowTheSettingsAndTheDocksEdge) {
    QMenu menu;
    // These go straight to the defaults and the login item, not through the menu, so the check
    // marks can only be right if fill() reads the current values.
    Settings(defaults).setAutoHide(false);
    Settings(defaults).setShowOpenFolders(false);
    login.set(false);
    app->setPosition("bottom");
    const auto got = rows(menu);
    EXPECT_EQ(got[7].title, "Auto-hide (show at the bottom edge)");
    EXPECT_FALSE(got[7].checked);
    EXPECT_FALSE(got[8].checked);
    EXPECT_FALSE(got[10].checked);

    // The text is what the user sees; the data carries the edge's name in the form setPosition()
    // takes.
    QMenu* position = menu.actions()[6]->menu();
    ASSERT_NE(position, nullptr);
    QStringList titles, checked, data;
    for (QAction* a : position->actions()) {
        titles << a->text();
        data << a->data().toString();
        if (a->isChecked())
            checked << a->text();
    }
    EXPECT_EQ(titles, QStringList({"Left", "Bottom", "Right", "Top"}));
    EXPECT_EQ(data, QStringList({"left", "bottom", "right", "top"}));
    EXPECT_EQ(checked, QStringList{"Bottom"});

    // Radio items: one group, exclusive, so a choice unchecks the others at once.
    const QActionGroup* edges = position->actions()[0]->actionGroup();
    ASSERT_NE(edges, nullptr);
    EXPECT_TRUE(edges->isExclusive());
    EXPECT_EQ(edges->actions(), position->actions());
    // Left was unchecked, so this trigger both checks it and moves the dock there from the bottom.
    position->actions()[0]->trigger();
    EXPECT_EQ(edges->checkedAction(), position->actions()[0]);
    EXPECT_FALSE(position->actions()[1]->isChecked());
    EXPECT_EQ(app->dock().edge(), DockEdge::left);
}

TEST_F(AppDelegateTest, PermissionRowsOnlyAfterTheFileManagerRefused) {
    QMenu menu;
    const QString allow = "Allow Control of Files\u2026 (for the open-folder dots)";
    EXPECT_EQ(action(menu, allow), nullptr);

    // refresh() puts the question on finderQueue, so the refusal takes effect once drain() has run
    // it.
    fileManager.answer = {FileManagerBridge::notPermitted, {}};
    finder.refresh();
    finderQueue.drain();
    ASSERT_TRUE(finder.permissionDenied());
    const auto got = rows(menu);
    // The usual 15 rows plus the permission row and one separator; Settings moves from index 12 to
    // 14.
    ASSERT_EQ(got.size(), 17u);
    EXPECT_EQ(got[11].title, "---");
    EXPECT_EQ(got[12].title, allow);
    EXPECT_EQ(got[13].title, "---");
    EXPECT_EQ(got[14].title, "Settings\u2026");

    // It opens the settings window, where the note says which file managers answer.
    int settingsShown = 0;
    // The hook is replaced by a counter, so the test sees the request without a real window.
    app->showSettingsWindow = [&] { ++settingsShown; };
    action(menu, allow)->trigger();
    EXPECT_EQ(settingsShown, 1);
}

TEST_F(AppDelegateTest, TheFileManagerIsCalledByItsNameElseFileManager) {
    QMenu menu;
    // The name is read at each fill, so the same menu follows the change to "Dolphin" and then to
    // no name at all.
    workspace.fileManager = "Dolphin";
    EXPECT_NE(action(menu, "Show Folders Open in Dolphin"), nullptr);
    workspace.fileManager.clear();
    EXPECT_NE(action(menu, "Show Folders Open in File Manager"), nullptr);
    const std::unique_ptr<QMessageBox> box = AppDelegate::aboutBox("Thunar");
    EXPECT_TRUE(box->informativeText().contains("folders open in Thunar are highlighted"));
    EXPECT_FALSE(box->informativeText().contains("Finder"));
}

TEST_F(AppDelegateTest, TheTrayIconDrawsTheDockOnItsEdge) {
    // Where the dark bar of the icon lies: the share of dark pixels in each outer band.
    auto darkIn = [](const QImage& image, const QRect& band) {
        int dark = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds 1 for a dark pixel and 0 otherwise. The alpha limit leaves out transparent
                // pixels, whose colour says nothing about what is seen.
                dark += c.alpha() > 200 && c.lightness() < 80;
            }
        return double(dark) / (band.width() * band.height());
    };
    // The middle of each side of the window, away from the other sides' bars.
    const QRect left(12, 28, 8, 8), right(45, 28, 8, 8), top(28, 14, 8, 8), bottom(28, 43, 8, 8);
    // Each band has 8 × 8 = 64 pixels: at least 58 must be dark on the dock's side, and at most 6
    // on each of the others.
    const struct {
        QString edge;
        QRect bar;
    } cases[] = {{"left", left}, {"right", right}, {"top", top}, {"bottom", bottom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge.toStdString());
        app->setPosition(c.edge);
        // Asked for at 64 × 64, the size the bands above are laid out for.
        const QImage image = app->statusItem().icon().pixmap(64, 64).toImage();
        for (const QRect& band : {left, right, top, bottom})
            if (band == c.bar)
                EXPECT_GT(darkIn(image, band), 0.9);
            else
                EXPECT_LT(darkIn(image, band), 0.1);
    }
}

TEST_F(AppDelegateTest, OneToastForTheNoticesTheDockAndTheFileActions) {
    store.append({"/tmp/kept"});
    app->dock().tileDraggedOut("/tmp/kept", "kept");
    // The removal before this has a message of its own. The notice must take over the same toast,
    // which leaves one visible window with the later text.
    app->notice("Cannot save the settings");
    int shown = 0;
    // Counts the real top-level windows, so a second toast is noticed whoever owns it.
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<Toast*>(w) && w->isVisible();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(app->toast().text(), "Cannot save the settings");
    EXPECT_EQ(&app->toast(), &app->dock().toast());
    // Putting the tile back leaves the newer message.
    EXPECT_TRUE(app->dock().undoRemoval());
    EXPECT_TRUE(app->toast().isVisible());
}

TEST_F(AppDelegateTest, TheTrayIconReadsOnLightAndDarkPanels) {
    const QPixmap icon = AppDelegate::appIcon().pixmap(22, 22);
    for (const QColor panel :
         {QColor(Qt::white), QColor(236, 236, 236), QColor(Qt::black), QColor(48, 48, 48)}) {
        SCOPED_TRACE(panel.name().toStdString());
        // An opaque format filled with the panel's colour, so the icon's transparent parts count
        // as panel and do not stand out.
        QImage onPanel(icon.size(), QImage::Format_RGB32);
        onPanel.fill(panel);
        // The temporary painter is destroyed at the end of this statement, so the drawing is
        // finished before the pixels are read.
        QPainter(&onPanel).drawPixmap(0, 0, icon);
        // Of 22 × 22 = 484 pixels at least 73 must reach a contrast of 3.
        EXPECT_GT(shareStandingOut(onPanel, panel, 3.0), 0.15);
    }
}

TEST_F(AppDelegateTest, TheAboutBoxTextIsReadable) {
    const std::unique_ptr<QMessageBox> box = AppDelegate::aboutBox("Files");
    // Shown first, so that the layout has given the labels their real size before they are
    // rendered at it.
    box->show();
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        SCOPED_TRACE(name);
        auto* label = box->findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        const QColor background = box->palette().color(QPalette::Window);
        QImage text(label->size(), QImage::Format_RGB32);
        text.fill(background);
        // DrawChildren without DrawWindowBackground keeps the fill from above, so the share is
        // measured against the box's own background colour.
        label->render(&text, QPoint(), QRegion(), QWidget::DrawChildren);
        // The strokes of the letters, not only their antialiased edges.
        EXPECT_GT(shareStandingOut(text, background, 4.5), 0.01);
    }
}

TEST_F(AppDelegateTest, FirstLaunchSwitchesOnLoginAndRevealsOnceAfterADelay) {
    EXPECT_TRUE(defaults.boolForKey("didFirstLaunch"));
    EXPECT_TRUE(login.enabled());
    EXPECT_FALSE(app->dock().isShown());
    // The two steps, 0.79 and then 0.81 in all, pin the delay between them.
    clock.advance(0.79);
    EXPECT_FALSE(app->dock().isShown());
    clock.advance(0.02);
    EXPECT_TRUE(app->dock().isShown());
}

TEST_F(AppDelegateTest, CommandsChangeTheStoreAndSettings) {
    QMenu menu;
    // Stands in for the dialog. The slash at the end of "/tmp/a/" must be gone in the store.
    app->chooseItems = [] { return QStringList{"/tmp/a/", "/tmp/b"}; };
    action(menu, "Add Folder to Dock\u2026")->trigger();
    EXPECT_EQ(store.paths(), QStringList({"/tmp/a", "/tmp/b"}));
    app->chooseItems = [] { return QStringList{}; }; // cancelled
    action(menu, "Add Folder to Dock\u2026")->trigger();
    EXPECT_EQ(store.paths().size(), 2);

    action(menu, "Add Separator")->trigger();
    EXPECT_TRUE(FolderStore::isSeparator(store.paths().last()));

    action(menu, "New Group")->trigger();
    // The id is optional, as is the group looked up by it, so both are asserted before they are
    // dereferenced.
    const auto id = GroupStore::id(store.paths().last());
    ASSERT_TRUE(id);
    ASSERT_TRUE(groups.group(*id));
    EXPECT_EQ(groups.group(*id)->name, "New Group");
    // Its panel opens with the name ready to type once the dock shows the tile.
    EXPECT_FALSE(browser->calls.contains("toggleGroup " + *id + " rename"));
    clock.advance(0.3);
    EXPECT_TRUE(browser->calls.contains("toggleGroup " + *id + " rename"));

    action(menu, "Auto-hide (show at the right edge)")->trigger();
    EXPECT_FALSE(Settings(defaults).autoHide());
    EXPECT_TRUE(app->dock().isShown()) << "with auto-hide off the dock stays on the first screen";

    // Hidden first, so that the command has something to bring back.
    Settings(defaults).setShowSearch(false);
    action(menu, "Search\u2026")->trigger();
    EXPECT_TRUE(Settings(defaults).showSearch()) << "Search\u2026 brings the field back";

    // An unknown edge name leaves the dock on the right, where it already was.
    app->setPosition("sideways");
    EXPECT_EQ(app->dock().edge(), DockEdge::right);
}

} // namespace

namespace {

TEST_F(AppDelegateTest, TheShortcutIsAskedForAsStoredAndTogglesTheDock) {
    EXPECT_EQ(shortcut.keys(), QKeySequence(QStringLiteral("Ctrl+Alt+Space")));
    // The first press shows the dock and gives it the keyboard; the second takes the keyboard away
    // again.
    shortcut.press();
    EXPECT_TRUE(app->dock().isShown());
    EXPECT_TRUE(panel->isKeyWindow());
    shortcut.press();
    EXPECT_FALSE(panel->isKeyWindow());

    // The settings window, Reset and a hand edit all go through the defaults.
    const int before = shortcut.requests;
    Settings(defaults).setShortcut(QKeySequence(QStringLiteral("Meta+K")));
    EXPECT_EQ(shortcut.keys(), QKeySequence(QStringLiteral("Meta+K")));
    defaults.set("autoHide", false);
    // The one new request is for Meta+K. A change to another setting must not ask for the same
    // keys again.
    EXPECT_EQ(shortcut.requests, before + 1);
    // Storing no keys switches the shortcut off and is kept apart from having no stored value: the
    // reset below brings the default keys back.
    defaults.set("globalShortcut", QString());
    EXPECT_TRUE(shortcut.keys().isEmpty());
    EXPECT_EQ(shortcut.state(), GlobalShortcut::State::none);
    Settings(defaults).resetToDefaults();
    EXPECT_EQ(shortcut.keys(), QKeySequence(QStringLiteral("Ctrl+Alt+Space")));
}

} // namespace
