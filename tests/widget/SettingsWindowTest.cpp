/*
 * Tests the settings window against a real dock controller, with faked services and stored
 * defaults around it. A control writes its value to the defaults, and the dock, the labels and the
 * shortcut follow; changes made elsewhere, such as in the login entry, the defaults file or the
 * palette, have to come back into the open window. Widgets are found by object name, which for a
 * setting is mostly its key, and the label showing a slider's value adds "Value" to it. Queues and
 * clock move only when a test moves them, but file watching is real and is waited for.
 */
#include "app/SettingsWindow.h"
#include "AccessibleTree.h"
#include "Contrast.h"
#include "DockRig.h"
#include "ManualQueue.h"
#include "app/Accessibility.h"
#include "app/LoginItem.h"
#include "model/Settings.h"
#include "platform/ColorScheme.h"
#include "platform/PropertyList.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// What a cell of the window shows, in words: a label's text, a check box's title, a pop-up's
// items, a slider by its key, a row of several by its parts.
QString describe(const QWidget* w) {
    // An empty grid cell has no widget and gives an empty text.
    if (!w)
        return {};
    // A label that shows a slider's value is reduced to a placeholder, so that the list of rows
    // does not depend on the settings; the values are checked on their own.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->objectName().endsWith("Value") ? "[value]" : label->text();
    if (auto* box = qobject_cast<const QCheckBox*>(w))
        return "[x] " + box->text();
    if (auto* button = qobject_cast<const QPushButton*>(w))
        return "[" + button->text() + "]";
    if (auto* slider = qobject_cast<const QSlider*>(w))
        return "slider " + slider->objectName();
    // The recorder and the pop-up contain child widgets of their own, so both have to be
    // recognised before the general case below, which would describe their inner parts instead.
    if (auto* recorder = qobject_cast<const QKeySequenceEdit*>(w))
        return "keys " + recorder->keySequence().toString(QKeySequence::PortableText);
    if (auto* popup = qobject_cast<const QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < popup->count(); ++i)
            items << popup->itemText(i);
        return "(" + items.join(", ") + ")";
    }
    // A plain container is described by its direct children, each through this same function: a
    // slider beside its value gives "slider size + [value]".
    QStringList parts;
    for (const QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        parts << describe(child);
    return parts.join(" + ");
}

// DockRig is a base class, so the defaults, clock, queues and stores it brings exist before the
// members here and outlive them. The window is declared after the dock and the login item it was
// given, and is therefore destroyed before both.
class SettingsWindowTest : public testing::Test, protected DockRig {
protected:
    void SetUp() override {
        // The screen has to be known before the controller is made and started, and the dock has
        // to exist before the window that is handed a reference to it.
        desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
        dock = makeController(300);
        dock->start();
        // As the application does before it makes any window.
        Accessibility::install();
        // As the application asks for it at launch.
        shortcut.set(Settings(defaults).shortcut());
        window = std::make_unique<SettingsWindow>(
            SettingsWindow::Services{*dock, defaults, login, searchIndex, clock, notes, shortcut});
        window->addFolder = [this] { ++addFolderClicks; };
        window->present();
    }

    // Uses EXPECT because ASSERT can leave only a function that returns nothing. A wrong name is
    // printed, which tells which widget was asked for.
    template <typename T> T& find(const QString& name) const {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return *w;
    }
    QSlider& slider(const QString& key) const { return find<QSlider>(key); }
    QString value(const QString& key) const { return find<QLabel>(key + "Value").text(); }

    // Each row of the grid as "first column | second column".
    QStringList rows() const {
        auto* grid = window->findChild<QGridLayout*>();
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 2; ++c) {
                // For an item that spans both columns the grid returns the same item at either
                // position. A header therefore reads "Dock" twice, and the second is cleared to
                // give "Dock | ".
                QLayoutItem* item = grid->itemAtPosition(r, c);
                cells << (item ? describe(item->widget()) : QString());
            }
            // A header spans both columns.
            if (cells[0] == cells[1])
                cells[1].clear();
            out << cells.join(" | ");
        }
        return out;
    }

    QTemporaryDir dir;
    // The entry lies in the temporary folder, so switching login on in a test leaves the autostart
    // folder of the user running it alone.
    LoginItem login{defaults, dir.filePath("autostart/tenvo.desktop"), "/usr/bin/tenvo-dock"};
    std::unique_ptr<DockController> dock;
    std::unique_ptr<SettingsWindow> window;
    int addFolderClicks = 0;
};

// Compares the whole window as one list, so a row that is added, lost, moved or reworded shows up
// here. Visibility is not part of the description: a hidden label still counts as a row.
TEST_F(SettingsWindowTest, EveryRowInOrderWithItsTexts) {
    EXPECT_EQ(window->windowTitle(), "Tenvo Dock Settings");
    const QString version = QStringLiteral(TENVO_VERSION);
    ASSERT_FALSE(version.isEmpty());
    const QStringList expected = {
        "Dock | ",
        "Position on screen: | (Left, Bottom, Right, Top)",
        " | Or drag the grip bar at the end of the dock to any edge of either screen.",
        "Size: | slider size + [value]",
        "Auto-hide: | [x] Hide the dock until the pointer reaches the edge",
        "Open folders: | [x] Show folders open in Files (below a line)",
        "Previews: | [x] Show a file's preview when you click it",
        " | Click a folder in the dock to see what is inside; click a file for its preview "
        "(\u25c0 \u25b6 turn pages); double-click opens. Files opens only from \u201cOpen in "
        "Files\u201d.",
        "Search: | [x] Search box at the start of the dock",
        " | Not listed yet + [Rebuild Now]",
        "Shortcut: | keys Ctrl+Alt+Space + [None]",
        " | Ctrl+Alt+Space brings in the dock with the keyboard in its search field, from any "
        "program; press it again to let the dock go.",
        "Timing | ",
        "Show after: | slider revealDelay + [value]",
        " | How long the pointer rests on an outer screen edge before the dock comes in.",
        "Between screens: | slider seamDelay + [value]",
        " | The same where one screen continues into the other, as with a laptop beside a "
        "monitor.",
        "Hide after: | slider hideDelay + [value]",
        " | How long after the pointer leaves the dock before it slides away. Longer = less "
        "jumpy.",
        "General | ",
        "Login: | [x] Start Tenvo Dock at login",
        " | [Add Folder to Dock\u2026] + [Reset to Defaults]",
        " | ",
        " | Tenvo Dock " + version +
            " \u00b7 Kept folders are not affected by Reset. Drag folders or files onto the "
            "dock to keep them; drag one out to remove it. Right-click a tile to add a "
            "separator.",
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(slider("size").width(), SettingsWindow::sliderWidth);
    // Shown as stored: the registered defaults.
    EXPECT_EQ(value("size"), "100%");
    // The two short delays are shown with two decimals, the hide delay with one.
    EXPECT_EQ(value("revealDelay"), "0.15 s");
    EXPECT_EQ(value("seamDelay"), "0.12 s");
    EXPECT_EQ(value("hideDelay"), "0.8 s");
    EXPECT_EQ(find<QComboBox>("position").currentText(), "Right");
    EXPECT_TRUE(find<QCheckBox>("autoHide").isChecked());
    EXPECT_FALSE(find<QLabel>("finderNote").isVisible());
}

// On a screen smaller than the rows (a large scale or font), the window stays on the screen
// and its rows scroll, every part reachable.
TEST_F(SettingsWindowTest, FitsOnAShortScreenAndScrolls) {
    // Presented a second time because the window has to find its size for the enlarged font.
    window->hide();
    QFont large = window->font();
    large.setPointSizeF(large.pointSizeF() * 2);
    window->setFont(large);
    window->present();
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    auto& scroll = *window->findChild<QScrollArea*>();
    const QSize rows = scroll.widget()->sizeHint();
    // Guards the test itself: if the rows fitted the screen, the checks below would pass without
    // any scrolling.
    ASSERT_GT(rows.height(), avail.height()) << "the rows fit the test screen";
    EXPECT_LE(window->height(), avail.height());
    EXPECT_TRUE(avail.contains(window->geometry()))
        << "on the screen, not above or below it: " << window->geometry().y() << "+"
        << window->height() << " x " << window->geometry().x() << "+" << window->width();
    // Every part of the rows can be scrolled into view.
    EXPECT_GE(scroll.verticalScrollBar()->maximum(), rows.height() - scroll.viewport()->height());
    // The bar must reach at least the part that does not fit: rows 900 wide in a viewport of 700
    // need a range of 200.
    EXPECT_GE(scroll.horizontalScrollBar()->maximum(), rows.width() - scroll.viewport()->width());
}

// Sliders hold whole thousandths of the setting and the stored value is rounded to the setting's
// step. 1120 stands for 1.12, is stored as 1.1 and shows as 110%.
TEST_F(SettingsWindowTest, MovingASliderStoresItsStepAndShowsItsFormat) {
    slider("size").setValue(1120);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("size"), 1.1);
    EXPECT_EQ(value("size"), "110%");
    EXPECT_EQ(dock->thickness(), 101) << "the dock takes the new size at once";
    slider("hideDelay").setValue(234);
    // What is shown can be coarser than what is stored: 234 is kept as 0.23 but reads "0.2 s".
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("hideDelay"), 0.23);
    EXPECT_EQ(value("hideDelay"), "0.2 s");
}

TEST_F(SettingsWindowTest, CheckBoxesAndThePositionApplyAtOnce) {
    find<QCheckBox>("autoHide").click();
    EXPECT_FALSE(Settings(defaults).autoHide());
    EXPECT_TRUE(dock->isShown()) << "without auto-hide the dock stays in";
    find<QCheckBox>("previews").click();
    EXPECT_FALSE(Settings(defaults).showPreviews());
    find<QCheckBox>("login").click();
    EXPECT_TRUE(login.enabled());
    EXPECT_TRUE(QFile::exists(dir.filePath("autostart/tenvo.desktop")));
    EXPECT_TRUE(find<QCheckBox>("login").isChecked());
    auto& position = find<QComboBox>("position");
    position.setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it. Index 0 is the first entry, Left.
    Q_EMIT position.activated(0);
    EXPECT_EQ(dock->edge(), DockEdge::left);
}

// The window has to watch the entry, since no call of this program makes these changes. Each wait
// runs the event loop until the box follows, for 5 seconds at most.
TEST_F(SettingsWindowTest, TheLoginBoxFollowsTheEntryChangedElsewhereWhileOpen) {
    auto& box = find<QCheckBox>("login");
    EXPECT_FALSE(box.isChecked());
    // Written by another program, as the desktop's startup settings do: a new file in place.
    auto write = [this](const QByteArray& text) {
        // Creates the folder on the first call and does nothing on later ones.
        QDir().mkpath(dir.filePath("autostart"));
        QFile f(dir.filePath("autostart/new"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nExec=tenvo-dock\n" + text);
        f.close();
        // std::rename replaces an existing file in one step, where QFile::rename would refuse. The
        // entry becomes a different file each time, so watching only the first one would miss the
        // later changes.
        ASSERT_EQ(std::rename(qPrintable(dir.filePath("autostart/new")),
                              qPrintable(dir.filePath("autostart/tenvo.desktop"))),
                  0);
    };
    // An entry without further keys counts as on. Hidden=true turns it off, and the next file,
    // which lacks that line, turns it on again.
    write("");
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isChecked(); }, 5000));
    write("Hidden=true\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isChecked(); }, 5000));
    write("X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isChecked(); }, 5000));
    // Edited in place.
    {
        QFile f(dir.filePath("autostart/tenvo.desktop"));
        ASSERT_TRUE(f.open(QIODevice::Append));
        // The file now has the same key twice, true and then false, and the box follows the later
        // line.
        f.write("X-GNOME-Autostart-enabled=false\n");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.isChecked(); }, 5000));
    EXPECT_FALSE(login.enabled());
}

// Everything is moved away from its default first, so that a setting Reset forgot would show. The
// kept folder and the login entry are set as well, because they must survive.
TEST_F(SettingsWindowTest, ResetRestoresTheSettingsButNotTheKeptFoldersOrTheLogin) {
    store.append({dir.path()});
    login.set(true);
    slider("size").setValue(1300);
    slider("revealDelay").setValue(500);
    slider("seamDelay").setValue(900);
    slider("hideDelay").setValue(2000);
    for (const char* box : {"autoHide", "openFolders", "previews", "search"})
        find<QCheckBox>(box).click();
    dock->setEdge(DockEdge::top);

    find<QPushButton>("reset").click();
    // In thousandths again: 1000 is 100% and 150 is 0.15 s.
    EXPECT_EQ(slider("size").value(), 1000);
    EXPECT_EQ(slider("revealDelay").value(), 150);
    EXPECT_EQ(slider("seamDelay").value(), 120);
    EXPECT_EQ(slider("hideDelay").value(), 800);
    EXPECT_EQ(value("size"), "100%");
    for (const char* box : {"autoHide", "openFolders", "previews", "search"})
        EXPECT_TRUE(find<QCheckBox>(box).isChecked()) << box;
    EXPECT_EQ(dock->edge(), DockEdge::right);
    EXPECT_EQ(find<QComboBox>("position").currentText(), "Right");
    EXPECT_EQ(store.paths(), QStringList{dir.path()});
    EXPECT_TRUE(find<QCheckBox>("login").isChecked());
    EXPECT_TRUE(login.enabled());
}

TEST_F(SettingsWindowTest, TheIndexLineFollowsARebuild) {
    QPushButton* rebuild = nullptr;
    // The button is looked up by its text.
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == "Rebuild Now")
            rebuild = b;
    ASSERT_NE(rebuild, nullptr);
    store.append({dir.path()});
    rebuild->click();
    // The click only queues the listing, so the line says first that it is under way. The count
    // and time appear once the queue has run and the clock has moved on.
    EXPECT_EQ(find<QLabel>("indexStatus").text(), "Listing your folders\u2026");
    indexQueue.drain();
    clock.advance(1);
    EXPECT_TRUE(find<QLabel>("indexStatus").text().contains(" folders and files \u00b7 updated "))
        << find<QLabel>("indexStatus").text().toStdString();
}

// The window does not choose a folder itself; it calls addFolder, which SetUp pointed at a
// counter.
TEST_F(SettingsWindowTest, AddFolderRunsTheDelegatesCommand) {
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == "Add Folder to Dock\u2026")
            b->click();
    EXPECT_EQ(addFolderClicks, 1);
}

// A faded colour as it shows on the background.
QColor over(const QColor& c, const QColor& background) {
    // Mixes each channel by the colour's alpha: black at 0.6 on white gives 0 × 0.6 + 1 × 0.4 =
    // 0.4, a mid grey. The contrast has to be taken from this mix, since the faded colour alone
    // looks stronger than it appears.
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + background.redF() * (1 - a)),
                            float(c.greenF() * a + background.greenF() * (1 - a)),
                            float(c.blueF() * a + background.blueF() * (1 - a)));
}

TEST_F(SettingsWindowTest, FollowsTheLightAndTheDarkPaletteWithReadableTexts) {
    // The palette belongs to the whole application, so it is kept and put back at the end for the
    // tests that run afterwards in the same process.
    const QPalette started = QApplication::palette();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette p = ColorScheme::palette(dark, started);
        QApplication::setPalette(p);
        // Lets the window take in the new palette before its colours are read.
        QApplication::processEvents();
        const QColor background = window->palette().color(QPalette::Window);
        EXPECT_EQ(background, p.color(QPalette::Window));
        for (const char* name : {"indexStatus", "finderNote"}) {
            const QColor text = find<QLabel>(name).palette().color(QPalette::WindowText);
            EXPECT_GE(contrast(over(text, background), background), 3.0) << name;
        }
        // Drawn so: the window's ground, and a check box's text in the palette's text colour.
        const QImage image = window->grab().toImage();
        // A point close to the corner, where the window's own ground is drawn.
        EXPECT_EQ(image.pixelColor(4, 4), background);
        QCheckBox& box = find<QCheckBox>("autoHide");
        const QImage boxImage = box.grab().toImage();
        // Edges of letters are blends with the background, so only the strongest pixel tells the
        // text's real colour. The scan skips the left third, where the box itself is drawn, so
        // that its tick cannot pass for text.
        double strongest = 1;
        for (int y = 0; y < boxImage.height(); ++y)
            for (int x = boxImage.width() / 3; x < boxImage.width(); ++x)
                strongest = std::max(strongest, contrast(boxImage.pixelColor(x, y), background));
        EXPECT_GE(strongest, 7.0);
        // TENVO_SCREENSHOTS names a folder for pictures of the window to look at.
        if (const QString dir = qEnvironmentVariable("TENVO_SCREENSHOTS"); !dir.isEmpty())
            image.save(dir + (dark ? "/settings-dark.png" : "/settings-light.png"));
    }
    QApplication::setPalette(started);
}

// The defaults file edited by hand while the window is open.
TEST(SettingsWindowFileTest, AHandEditShowsAtOnce) {
    // Needs defaults kept in a file with their own disk queue, so it builds its rig by hand
    // instead of using the fixture.
    DockRig rig;
    rig.desktop.setScreenFrames({Rect(0, 0, 1440, 900)});
    auto dock = rig.makeController(300);
    dock->start();
    QTemporaryDir dir;
    ManualQueue disk;
    const QString file = dir.filePath("defaults.plist");
    Defaults onDisk(file, &rig.notes, disk);
    Settings(onDisk).registerDefaults();
    onDisk.set("size", 1.0);
    // Puts the first value on disk, so that the edit below replaces a file that exists.
    disk.drain();
    LoginItem login{onDisk, dir.filePath("autostart/tenvo.desktop"), "/usr/bin/tenvo-dock"};
    SettingsWindow window(SettingsWindow::Services{*dock, onDisk, login, rig.searchIndex, rig.clock,
                                                   rig.notes, rig.shortcut});
    window.present();
    auto* size = window.findChild<QSlider*>("size");
    auto* sizeValue = window.findChild<QLabel*>("sizeValue");
    auto* autoHide = window.findChild<QCheckBox*>("autoHide");
    ASSERT_TRUE(size && sizeValue && autoHide);

    {
        // The inner block closes the file, so all of its text is written before it is renamed.
        QFile f(file + ".new");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PropertyList::toXml(QVariantMap{{"size", 1.5}, {"autoHide", false}}));
    }
    // Removed first because QFile::rename does not overwrite.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(file + ".new", file));
    // Three things have to take turns: the event loop reports the changed file, the disk queue
    // reads it, and the clock runs what was put off. Doing all of them in every round avoids
    // relying on their order.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            disk.drain();
            rig.clock.runDue();
            return sizeValue->text() == "150%";
        },
        5000));
    // Beyond the slider's end: it rests at its maximum and the file keeps the hand's value.
    EXPECT_EQ(size->value(), size->maximum());
    EXPECT_FALSE(autoHide->isChecked());
    // A value written back by the slider would be waiting in this queue. Draining it first shows
    // that 1.5 was not replaced by the slider's maximum.
    disk.drain();
    EXPECT_DOUBLE_EQ(onDisk.doubleForKey("size"), 1.5);
}

} // namespace

namespace {

// A state the window system may report, with a part of the sentence that the note must then
// contain.
struct NoteCase {
    GlobalShortcut::State state;
    const char* says;
};

// The note follows the answer, not the request: the combination stays the same throughout and only
// the announced state changes.
TEST_F(SettingsWindowTest, TheShortcutRowSaysWhatTheCombinationDoesOrWhyNot) {
    auto& note = find<QLabel>("shortcutNote");
    const NoteCase cases[] = {
        {GlobalShortcut::State::held, "Ctrl+Alt+Space brings in the dock"},
        {GlobalShortcut::State::taken, "Ctrl+Alt+Space is used by another program"},
        {GlobalShortcut::State::unsupported, "This session does not let programs take keys"},
        {GlobalShortcut::State::unknownKey, "cannot be typed on this keyboard"},
    };
    for (const NoteCase& c : cases) {
        // As the window system answers, later than the request.
        shortcut.announce(c.state);
        EXPECT_TRUE(note.text().contains(QString::fromUtf8(c.says))) << note.text().toStdString();
    }
    // Where the dock cannot take the keys, the command for the desktop's settings.
    shortcut.announce(GlobalShortcut::State::unsupported);
    EXPECT_TRUE(note.text().endsWith(" toggle")) << note.text().toStdString();
}

TEST_F(SettingsWindowTest, AssistiveTechnologyFindsEveryControlWithItsLabel) {
    // The helper returns the elements that have no name, so an empty text means that it found
    // none.
    EXPECT_EQ(unnamedElements(*window), "");
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(&find<QSlider>("size"));
    // The name is the row's label without its colon.
    EXPECT_EQ(slider->text(QAccessible::Name), "Size");
}

TEST_F(SettingsWindowTest, TheRecorderStoresOneCombinationWithAModifierAndNoneClearsIt) {
    window->show();
    // Key focus works only in an active window, and the recorder starts and stops listening by
    // focus. Without the wait the steps below could run before focus is possible.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto& recorder = find<QKeySequenceEdit>("shortcut");
    EXPECT_EQ(recorder.keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+Space")));

    recorder.setFocus();
    // While it listens the combination is given up, so that pressing it reaches the recorder.
    EXPECT_TRUE(shortcut.keys().isEmpty());
    // One combination completes the recording: it is stored, asked for and the focus is dropped.
    // Left to itself, the Qt recorder would go on waiting for further keys of a longer sequence.
    QTest::keyClick(&recorder, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(defaults.stringForKey("globalShortcut"), "Ctrl+Alt+K");
    EXPECT_EQ(shortcut.keys(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
    EXPECT_FALSE(recorder.hasFocus());

    // A bare key would take that letter from every program: refused.
    recorder.setFocus();
    QTest::keyClick(&recorder, Qt::Key_K);
    EXPECT_EQ(defaults.stringForKey("globalShortcut"), "Ctrl+Alt+K");
    // Escape gives up listening; the combination is asked for again.
    QTest::keyClick(&recorder, Qt::Key_Escape);
    EXPECT_FALSE(recorder.hasFocus());
    EXPECT_EQ(shortcut.keys(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));

    // None has to clear three places together: the stored setting, the keys held from the system
    // and the text in the recorder.
    QTest::mouseClick(&find<QPushButton>("noShortcut"), Qt::LeftButton);
    EXPECT_EQ(defaults.stringForKey("globalShortcut"), "");
    EXPECT_TRUE(shortcut.keys().isEmpty());
    EXPECT_TRUE(recorder.keySequence().isEmpty());
}

} // namespace
