/*
 * Tests how the dock view answers the keyboard: moving the focus among tiles, acting on a tile,
 * opening its menu, letting go with Escape and scrolling the focused tile into sight. The fixture
 * builds a view of four entries, makes its window active and puts the focus in the search field.
 * Keys go to whichever widget has the focus at that moment, so a sequence of presses follows the
 * focus as it moves. Results are read from the focus widget, the scroll offset and what the rig's
 * host recorded.
 */
#include "DockViewRig.h"
#include "dock/DockItemView.h"
#include "dock/DockView.h"

#include <QApplication>
#include <QDir>
#include <QKeyCombination>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The dock's keys once it has the keyboard: a folder, a separator, a file and a missing file.
struct DockKeysTest : testing::Test, DockViewRig {
    void SetUp() override {
        folder = tmp.filePath("Alpha");
        QDir().mkpath(folder);
        doc = file("beta.txt");
        DockEntry missing = entry("/nowhere/gone.pdf");
        missing.available = false;
        DockEntry alpha = entry(folder);
        alpha.isFolder = true;
        show({alpha, entry("separator:AB"), entry(doc), missing}, 2000);
        view.show();
        QApplication::setActiveWindow(&view);
        // Qt gives a widget the focus only in an active window, so this wait comes before restart.
        // If it fails, the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        restart();
    }
    // The keyboard in the search field, as the shortcut leaves it; no tile visited yet.
    void restart() {
        QApplication::setActiveWindow(&view);
        view.searchField()->setFocus();
        // The view remembers the tile last visited and Tab goes back to it. Without this reset a
        // case would start at the tile where the one before it ended.
        view.tileFocused(nullptr);
    }
    // The length is asked of fit after update, so it belongs to the new entries, and the layout
    // runs last, at the final size.
    void show(const std::vector<DockEntry>& entries, double room) {
        view.update(entries);
        const double length = view.fit(room);
        view.resize(92, int(length));
        view.layoutItems(false);
    }
    // Looks up the focused widget anew, so {tab, Down} sends Tab to the field and Down to the tile
    // that Tab reached. With no focused widget the ASSERT ends only this function, and the calling
    // test goes on.
    void press(QKeyCombination key) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key.key(), key.keyboardModifiers());
    }
    // What has the keyboard: "field", or the tile's entry path.
    QString focused() const {
        const QWidget* w = QApplication::focusWidget();
        if (w == view.searchField())
            return QStringLiteral("field");
        const auto* t = qobject_cast<const DockItemView*>(w);
        // The cast also gives null when nothing has the focus, so that case and a foreign widget
        // both read as "?".
        return t ? t->entry().path : QStringLiteral("?");
    }

    QString folder;
    QString doc;
};

// One walk from the field: the keys are pressed in order after restart, and lands names where the
// keyboard must then be.
struct MoveCase {
    const char* name;
    std::vector<QKeyCombination> keys;
    // "field", "folder", "doc" or "missing".
    const char* lands;
};

TEST_F(DockKeysTest, TabAndTheArrowsMoveAmongTheTiles) {
    using Q = QKeyCombination;
    // Qt reports Shift+Tab as Key_Backtab with Shift held, not as Key_Tab, so the test sends that
    // form.
    const Q tab(Qt::Key_Tab), backtab(Qt::ShiftModifier, Qt::Key_Backtab);
    const std::vector<MoveCase> cases = {
        {"Tab goes to the first tile", {tab}, "folder"},
        {"Shift+Tab from the field goes to the last tile", {backtab}, "missing"},
        {"Down passes over the separator", {tab, Q(Qt::Key_Down)}, "doc"},
        {"Right is Down on any edge", {tab, Q(Qt::Key_Right)}, "doc"},
        {"Up at the first tile stays there", {tab, Q(Qt::Key_Up)}, "folder"},
        {"Down at the last tile stays there", {tab, Q(Qt::Key_End), Q(Qt::Key_Down)}, "missing"},
        {"End goes to the last tile", {tab, Q(Qt::Key_End)}, "missing"},
        {"Home goes to the first tile", {tab, Q(Qt::Key_End), Q(Qt::Key_Home)}, "folder"},
        {"Left is Up", {tab, Q(Qt::Key_End), Q(Qt::Key_Left)}, "doc"},
        {"Tab from a tile goes back to the field", {tab, tab}, "field"},
        {"Shift+Tab from a tile too", {tab, backtab}, "field"},
        {"Tab comes back to the tile it left", {tab, Q(Qt::Key_Down), tab, tab}, "doc"},
    };
    for (const MoveCase& c : cases) {
        restart();
        for (const Q k : c.keys)
            press(k);
        // The paths are known only once the fixture has run, so the table holds words that become
        // paths here. A word other than folder, doc or field is taken for the missing file.
        const QString expected = QString::fromLatin1(c.lands) == u"folder" ? folder
                                 : QString::fromLatin1(c.lands) == u"doc"  ? doc
                                 : QString::fromLatin1(c.lands) == u"field"
                                     ? QStringLiteral("field")
                                     : "/nowhere/gone.pdf";
        EXPECT_EQ(focused(), expected) << c.name;
    }
}

struct EffectCase {
    const char* name;
    // Down presses from the first tile.
    int steps;
    // The separator takes no step, so steps of 0, 1 and 2 reach the folder, the file and the
    // missing file.
    QKeyCombination key;
    // The expected host calls, where F after a space stands for the folder's path and D for the
    // file's.
    const char* call;
};

TEST_F(DockKeysTest, KeysOnATileActAsTheMouseWould) {
    const std::vector<EffectCase> cases = {
        {"Return opens a folder's column", 0, QKeyCombination(Qt::Key_Return), "toggle F"},
        {"Enter too", 0, QKeyCombination(Qt::Key_Enter), "toggle F"},
        {"Space too", 0, QKeyCombination(Qt::Key_Space), "toggle F"},
        {"Return on a file previews it", 1, QKeyCombination(Qt::Key_Return), "preview D"},
        {"Ctrl+Return shows it in the file manager", 1,
         QKeyCombination(Qt::ControlModifier, Qt::Key_Return), "reveal D"},
        {"a missing item only beeps", 2, QKeyCombination(Qt::Key_Return), "beep"},
        {"a letter does nothing", 0, QKeyCombination(Qt::Key_X), ""},
    };
    for (const EffectCase& c : cases) {
        restart();
        press(QKeyCombination(Qt::Key_Tab));
        for (int i = 0; i < c.steps; ++i)
            press(QKeyCombination(Qt::Key_Down));
        // Drops what the walk to the tile recorded, so that only the calls made by the key under
        // test are compared.
        host.calls.clear();
        press(c.key);
        const QString call =
            QString::fromLatin1(c.call).replace(" F", " " + folder).replace(" D", " " + doc);
        EXPECT_EQ(host.calls.join(u'|'), call) << c.name;
    }
}

TEST_F(DockKeysTest, ShiftF10AndTheMenuKeyOpenTheTileMenu) {
    for (const QKeyCombination key :
         {QKeyCombination(Qt::ShiftModifier, Qt::Key_F10), QKeyCombination(Qt::Key_Menu)}) {
        restart();
        press(QKeyCombination(Qt::Key_Tab));
        host.calls.clear();
        QString shown;
        // The menu runs its own loop: it is read and closed from there.
        QTimer::singleShot(0, [&] {
            // Queued before the key is sent, since press does not return until the menu has
            // closed.
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = qobject_cast<QMenu*>(popup)->actions().front()->text();
                popup->close();
            }
        });
        press(key);
        EXPECT_EQ(shown, "File Menu");
        EXPECT_EQ(host.calls.join(u'|'),
                  "closeAll|fileMenu " + folder + " folder kept|menuOpen|menuClosed");
    }
}

TEST_F(DockKeysTest, EscapeClearsTheSearchThenLetsTheKeyboardGo) {
    QLineEdit* field = view.searchField();
    QTest::keyClicks(field, "ab");
    press(QKeyCombination(Qt::Key_Escape));
    EXPECT_EQ(field->text(), "");
    // The clearing has to reach the host as a search of its own, not just empty the field.
    EXPECT_EQ(host.searches.last(), "");
    EXPECT_EQ(host.letGoes, 0);
    EXPECT_TRUE(field->hasFocus());
    press(QKeyCombination(Qt::Key_Escape));
    EXPECT_EQ(host.letGoes, 1);

    // On a tile Escape lets go at once.
    restart();
    press(QKeyCombination(Qt::Key_Tab));
    press(QKeyCombination(Qt::Key_Escape));
    // The count runs on from the first half, as restart does not reset it: one more let-go makes
    // 2.
    EXPECT_EQ(host.letGoes, 2);
}

TEST_F(DockKeysTest, TheFocusedTileScrollsIntoSightAndShowsARing) {
    DockItemView* first = view.tile("k:" + folder);
    // Taken while the search field has the focus, so that it shows the tile without its ring.
    const QImage plain = first->grab().toImage();
    press(QKeyCombination(Qt::Key_Tab));
    // The ring: pixels of the accent where the unfocused tile had the plate.
    const QImage ringed = first->grab().toImage();
    EXPECT_NE(plain, ringed);
    const QColor accent = first->palette().color(QPalette::Highlight);
    // Probes the middle of the tile one pixel below its top edge. The mask drops alpha and
    // compares only red, green and blue.
    EXPECT_EQ(ringed.pixelColor(first->width() / 2, 1).rgb() & 0xffffff, accent.rgb() & 0xffffff);

    std::vector<DockEntry> many;
    for (const QString& path : emptyFiles(30))
        many.push_back(entry(path));
    show(many, 600);
    // With nothing to scroll, the offset checks below would merely compare 0 with 0.
    ASSERT_GT(view.maxScrollOffset(), 0);
    restart();
    press(QKeyCombination(Qt::Key_Tab));
    press(QKeyCombination(Qt::Key_End));
    const DockItemView* last = view.tile("k:" + many.back().path);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(view.scrollOffset(), view.maxScrollOffset());
    press(QKeyCombination(Qt::Key_Home));
    EXPECT_EQ(view.scrollOffset(), 0);
}

} // namespace
