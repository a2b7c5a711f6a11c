/*
 * Shows the stored settings and applies each edit as soon as it is made. build() creates the
 * widgets once; refresh() copies the stored values into them, and the handlers go the other way,
 * storing the new value and then telling the dock where it has to act. A change of the defaults
 * made elsewhere leads back to refresh(), which must therefore never set off a handler. The login
 * entry is a file others may edit, so it is watched from present() until the window hides.
 */
#include "app/SettingsWindow.h"

#include "app/LoginItem.h"
#include "app/SettingsValues.h"
#include "dock/DockController.h"
#include "model/FileManagerTexts.h"
#include "model/FinderWatcher.h"
#include "model/Settings.h"
#include "platform/Clock.h"
#include "platform/ColorScheme.h"
#include "platform/Defaults.h"
#include "platform/GlobalShortcut.h"
#include "platform/NotificationCenter.h"
#include "platform/Trace.h"
#include "search/SearchIndex.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int noteWidth = 330;

QFont smallFont(const QWidget& w) {
    QFont f = w.font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    return f;
}

void setTextColour(QLabel& label, const QColor& color) {
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, color);
    label.setPalette(p);
}

QLabel* smallLabel(QWidget* parent, bool wrap) {
    auto* label = new QLabel(parent);
    label->setFont(smallFont(*parent));
    if (wrap) {
        label->setWordWrap(true);
        label->setFixedWidth(noteWidth);
    }
    return label;
}

void traceLogin(bool on) {
    Trace::line(on ? "settings window: start at login on" : "settings window: start at login off");
}

} // namespace

// build() runs before the connections and callbacks are set up, because what they call reads the
// widgets. The toggle command is worked out once here and reused in each shortcut note.
SettingsWindow::SettingsWindow(Services services)
    : QWidget(nullptr, Qt::Window), s_(services),
      toggleCommand_(SettingsValues::toggleCommand(LoginItem::runningCommand())),
      loginWatch_(new QFileSystemWatcher(this)) {
    setWindowTitle(QStringLiteral("Tenvo Dock Settings"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    build();
    connect(loginWatch_, &QFileSystemWatcher::fileChanged, this, &SettingsWindow::watchLoginItem);
    connect(loginWatch_, &QFileSystemWatcher::directoryChanged, this,
            &SettingsWindow::watchLoginItem);
    // The callback captures this window, so the destructor has to clear it.
    s_.shortcut.onStateChanged = [this] { showShortcutState(); };
    // Any change of the defaults, a hand edit of the file included, shows at once.
    observer_ = s_.notes.observe(Defaults::didChange, [this](const std::optional<QString>&) {
        // A hidden window skips the work, since present() refreshes before showing. The refresh is
        // posted instead of run inside the notification, and the QPointer covers a window
        // destroyed before its turn comes.
        if (isVisible())
            s_.clock.post([w = QPointer<SettingsWindow>(this)] {
                if (w)
                    w->refresh();
            });
    });
}

// The shortcut and the notification centre are not owned by the window, and both hold callbacks
// that point to it. The file watcher is a child and goes with the window.
SettingsWindow::~SettingsWindow() {
    s_.shortcut.onStateChanged = nullptr;
    s_.notes.remove(observer_);
}

// Creates the rows from top to bottom; the order of the calls is the order on the screen. Texts
// that depend on the file manager or on the current state stay empty here and are filled in by
// refresh().
void SettingsWindow::build() {
    autoHide_ = new QCheckBox(QStringLiteral("Hide the dock until the pointer reaches the edge"));
    openFolders_ = new QCheckBox;
    login_ = new QCheckBox(QStringLiteral("Start Tenvo Dock at login"));
    previews_ = new QCheckBox(QStringLiteral("Show a file's preview when you click it"));
    search_ = new QCheckBox(QStringLiteral("Search box at the start of the dock"));
    // clicked comes from the user's action and not from setChecked, so refresh() can tick a box
    // without storing the value again.
    for (QCheckBox* box : {autoHide_, openFolders_, login_, previews_, search_})
        connect(box, &QCheckBox::clicked, this, [this, box] { toggled(box); });
    autoHide_->setObjectName(QStringLiteral("autoHide"));
    openFolders_->setObjectName(QStringLiteral("openFolders"));
    login_->setObjectName(QStringLiteral("login"));
    previews_->setObjectName(QStringLiteral("previews"));
    search_->setObjectName(QStringLiteral("search"));

    // The rows scroll where the screen is shorter than they are (a large font or scale).
    auto* content = new QWidget;
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // The rows take the keyboard, not the area around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    grid_ = new QGridLayout(content);
    grid_->setContentsMargins(20, 20, 20, 20);
    grid_->setHorizontalSpacing(14);
    grid_->setVerticalSpacing(10);
    // The content always takes the size its rows ask for, also when a note changes its text or is
    // hidden. The scroll area then shows as much of it as fits.
    grid_->setSizeConstraint(QLayout::SetFixedSize);

    addHeader(QStringLiteral("Dock"));
    position_ = new QComboBox;
    position_->setObjectName(QStringLiteral("position"));
    for (DockEdge e : DockEdges::allCases)
        position_->addItem(DockEdges::title(e));
    // activated comes only from a choice by the user, so setCurrentIndex in refresh() does not
    // move the dock.
    connect(position_, &QComboBox::activated, this, &SettingsWindow::positionChosen);
    addRow(QStringLiteral("Position on screen:"), position_);
    addNote(QStringLiteral(
        "Or drag the grip bar at the end of the dock to any edge of either screen."));
    addSlider(QStringLiteral("size"));
    addRow(QStringLiteral("Auto-hide:"), autoHide_);
    addRow(QStringLiteral("Open folders:"), openFolders_);
    addRow(QStringLiteral("Previews:"), previews_);
    addNote(QString());
    // This has to follow its addNote call directly, because it takes the note added last.
    // refresh() writes the text, which names the file manager.
    previewsNote_ = notes_.back();
    addRow(QStringLiteral("Search:"), search_);
    {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        indexStatus_ = smallLabel(this, false);
        // Added by hand, as the label does not come from addNote, so that applyColours fades it
        // like the other notes.
        notes_.push_back(indexStatus_);
        indexStatus_->setObjectName(QStringLiteral("indexStatus"));
        auto* rebuild = new QPushButton(QStringLiteral("Rebuild Now"));
        rebuild->setFont(smallFont(*this));
        connect(rebuild, &QPushButton::clicked, this, &SettingsWindow::rebuildIndex);
        h->addWidget(indexStatus_);
        h->addWidget(rebuild);
        h->addStretch();
        addRow(QString(), row);
    }
    addShortcutRow();
    addHeader(QStringLiteral("Timing"));
    addSlider(QStringLiteral("revealDelay"));
    addNote(QStringLiteral(
        "How long the pointer rests on an outer screen edge before the dock comes in."));
    addSlider(QStringLiteral("seamDelay"));
    addNote(QStringLiteral("The same where one screen continues into the other, as with a laptop "
                           "beside a monitor."));
    addSlider(QStringLiteral("hideDelay"));
    addNote(QStringLiteral("How long after the pointer leaves the dock before it slides away. "
                           "Longer = less jumpy."));
    addHeader(QStringLiteral("General"));
    addRow(QStringLiteral("Login:"), login_);
    {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        auto* add = new QPushButton(QStringLiteral("Add Folder to Dock\u2026"));
        auto* reset = new QPushButton(QStringLiteral("Reset to Defaults"));
        reset->setObjectName(QStringLiteral("reset"));
        // The hook is tested at the click and not at construction, so it may be set later; while
        // it is empty the button does nothing.
        connect(add, &QPushButton::clicked, this, [this] {
            if (addFolder)
                addFolder();
        });
        connect(reset, &QPushButton::clicked, this, &SettingsWindow::resetClicked);
        h->addWidget(add);
        h->addWidget(reset);
        h->addStretch();
        addRow(QString(), row);
    }
    // Left out of notes_, because applyColours gives this label its own orange instead of the
    // faded text colour.
    finderNote_ = smallLabel(this, true);
    finderNote_->setObjectName(QStringLiteral("finderNote"));
    addRow(QString(), finderNote_);
    addNote(QStringLiteral("Tenvo Dock ") + QStringLiteral(TENVO_VERSION) +
                QStringLiteral(" \u00b7 Kept folders are not affected by Reset. Drag folders or "
                               "files onto the dock to keep them; drag one out to remove it. "
                               "Right-click a tile to add a separator."),
            8);
    // QScrollArea wants the content's layout in place before it takes the widget. The colours come
    // last, when the notes and finderNote_ all exist.
    scroll_->setWidget(content);
    applyColours();
}

// The colours are taken from the application's palette and not from the labels, which still carry
// the colour set by an earlier call and would not follow a switch between light and dark.
void SettingsWindow::applyColours() {
    const QPalette p = QGuiApplication::palette();
    // The text colour faded: a secondary label on light and dark windows alike.
    QColor faded = p.color(QPalette::WindowText);
    faded.setAlphaF(0.6f);
    for (QLabel* note : notes_)
        setTextColour(*note, faded);
    setTextColour(*finderNote_, ColorScheme::isDark(p) ? QColor(255, 159, 10) : QColor(201, 52, 0));
}

void SettingsWindow::addHeader(const QString& text) {
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setWeight(QFont::DemiBold);
    label->setFont(f);
    // An empty grid already reports one row, so the count alone cannot tell whether row 0 is free.
    // The first header finds no item at 0,0 and goes to row 0. The next row also sees a count of
    // 1, but with row 0 taken it goes to row 1.
    const int row = grid_->rowCount() == 1 && !grid_->itemAtPosition(0, 0) ? 0 : grid_->rowCount();
    if (row > 0)
        label->setContentsMargins(0, 10, 0, 0);
    grid_->addWidget(label, row, 0, 1, 2, Qt::AlignLeft);
}

// Puts the control in the second column of a new row, with its label, if there is one, in the
// first. A header has to be added before the first row: on an empty grid the count is already 1,
// and row 0 would stay blank.
void SettingsWindow::addRow(const QString& label, QWidget* control) {
    const int row = grid_->rowCount();
    if (!label.isEmpty()) {
        auto* title = new QLabel(label);
        // The control the row's label names (a slider's row holds its value label too).
        QWidget* target = control->focusPolicy() != Qt::NoFocus ? control : nullptr;
        // A row made of several widgets is a plain container that takes no focus, so its first
        // child that does stands for it: the slider and not its value label, the shortcut recorder
        // and not the None button.
        for (QWidget* child : control->findChildren<QWidget*>())
            if (!target && child->focusPolicy() != Qt::NoFocus)
                target = child;
        if (target) {
            title->setBuddy(target);
            // A check box says what it does itself; the others are named by the label.
            if (!qobject_cast<QAbstractButton*>(target) && target->accessibleName().isEmpty())
                target->setAccessibleName(QString(label).remove(u':'));
        }
        grid_->addWidget(title, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    grid_->addWidget(control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

void SettingsWindow::addNote(const QString& text, int topPadding) {
    QLabel* note = smallLabel(this, true);
    notes_.push_back(note);
    note->setText(text);
    note->setContentsMargins(0, topPadding, 0, 0);
    addRow(QString(), note);
}

void SettingsWindow::addSlider(const QString& key) {
    // The key must be one of the slider table's: an unknown one gives a null pointer, which is
    // dereferenced here.
    const SettingsValues::Slider& range = *SettingsValues::slider(key);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(key);
    slider->setFixedWidth(sliderWidth);
    // QSlider holds whole numbers, so its positions are the values times sliderScale. The ends are
    // rounded because a product just below a whole number would otherwise be cut to the one
    // beneath it.
    slider->setRange(int(std::lround(range.minimum * sliderScale)),
                     int(std::lround(range.maximum * sliderScale)));
    auto* value = new QLabel;
    value->setObjectName(key + QStringLiteral("Value"));
    // The fixed width keeps the row from shifting as the number grows or shrinks.
    value->setFixedWidth(64);
    h->addWidget(slider);
    h->addWidget(value);
    addRow(range.label, row);
    sliders_.push_back({slider, value, key});
    // The handler captures a copy, because a reference into sliders_ would dangle once a later
    // push_back moves the rows.
    const SliderRow record = sliders_.back();
    // Connected only after setRange, which can lift a new slider from 0 to its minimum; with the
    // connection in place that would be stored as if the user had moved it.
    connect(slider, &QSlider::valueChanged, this, [this, record] { sliderMoved(record); });
}

void SettingsWindow::stopWatchingLoginItem() {
    // QFileSystemWatcher warns when it is given an empty list, hence the test here and before
    // addPaths.
    if (const QStringList watched = loginWatch_->files() + loginWatch_->directories();
        !watched.isEmpty())
        loginWatch_->removePaths(watched);
}

// Runs on each change as well as from present(), because the set of paths does not stay the same.
// The watcher drops a file that is removed or replaced, as a saved entry is, and the nearest
// existing folder changes when the autostart folder comes or goes. The paths are added before the
// state is read, so a change in between still brings another call.
void SettingsWindow::watchLoginItem() {
    stopWatchingLoginItem();
    if (const QStringList paths = s_.login.watchPaths(); !paths.isEmpty())
        loginWatch_->addPaths(paths);
    showLogin();
}

void SettingsWindow::showLogin() {
    const bool on = s_.login.enabled();
    // Returning early keeps the trace to real changes. setChecked does not send clicked, so the
    // entry is not written back.
    if (on == login_->isChecked())
        return;
    login_->setChecked(on);
    traceLogin(on);
}

// present() reads the entry afresh and starts the watch again, so changes made while the window is
// hidden are not lost.
void SettingsWindow::hideEvent(QHideEvent* event) {
    stopWatchingLoginItem();
    QWidget::hideEvent(event);
}

void SettingsWindow::addShortcutRow() {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    shortcut_ = new QKeySequenceEdit;
    shortcut_->setObjectName(QStringLiteral("shortcut"));
    // Qt describes the recorder as a bare pane around its text field: both say what they are.
    shortcut_->setProperty("accessibleRole", int(QAccessible::EditableText));
    for (QLineEdit* field : shortcut_->findChildren<QLineEdit*>())
        field->setAccessibleName(QStringLiteral("Shortcut"));
    shortcut_->setFixedWidth(160);
    shortcut_->setToolTip(QStringLiteral("Click, then press the combination"));
    shortcut_->setAccessibleName(QStringLiteral("Shortcut"));
    // The filter sees the recorder's events before the recorder does, which lets eventFilter()
    // take a combination from the first key press.
    shortcut_->installEventFilter(this);
    auto* none = new QPushButton(QStringLiteral("None"));
    none->setObjectName(QStringLiteral("noShortcut"));
    none->setToolTip(QStringLiteral("No shortcut"));
    // An empty sequence takes the same path as a recorded one and is stored as no shortcut.
    connect(none, &QPushButton::clicked, this, [this] { shortcutChosen(QKeySequence()); });
    h->addWidget(shortcut_);
    h->addWidget(none);
    h->addStretch();
    addRow(QStringLiteral("Shortcut:"), row);
    shortcutNote_ = smallLabel(this, true);
    shortcutNote_->setObjectName(QStringLiteral("shortcutNote"));
    // The command can be copied from here into the desktop's settings.
    shortcutNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notes_.push_back(shortcutNote_);
    addRow(QString(), shortcutNote_);
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    // While the recorder listens, the combination it records must reach it, not the dock.
    if (watched == shortcut_ && event->type() == QEvent::FocusIn) {
        // Only the active shortcut is released here. The stored one stays as it is, so leaving the
        // recorder without a choice brings it back in the branch below.
        s_.shortcut.set(QKeySequence());
        shortcutNote_->setText(QStringLiteral("Press the combination (with Ctrl, Alt or Super)."));
    } else if (watched == shortcut_ && event->type() == QEvent::FocusOut) {
        s_.shortcut.set(Settings(s_.defaults).shortcut());
        refresh();
    } else if (watched == shortcut_ && event->type() == QEvent::KeyPress) {
        // One combination is taken as soon as it is pressed; the recorder would wait for up
        // to four.
        const auto* key = static_cast<QKeyEvent*>(event);
        // A modifier alone is swallowed while the rest of the combination is awaited. Tab and
        // Backtab go on to Qt, so the keyboard can still leave the field.
        switch (key->key()) {
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        case Qt::Key_Escape:
            // Plain Escape cancels: losing the focus runs the FocusOut branch, which puts the
            // stored shortcut back. Escape with a modifier is recorded like other keys.
            if (key->modifiers() == Qt::NoModifier) {
                shortcut_->clearFocus();
                return true;
            }
            break;
        default:
            break;
        }
        shortcutChosen(QKeySequence(key->keyCombination()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Takes both the recorded combination and the empty one of the None button. Ctrl+K and a bare F9
// are accepted; Shift+K is refused with a beep, since Shift is not among the modifiers that count.
// A refusal stores nothing and leaves the recorder listening.
void SettingsWindow::shortcutChosen(const QKeySequence& keys) {
    // An empty sequence has no element 0 to read.
    const QKeyCombination first = keys.isEmpty() ? QKeyCombination() : keys[0];
    const bool fKey = first.key() >= Qt::Key_F1 && first.key() <= Qt::Key_F35;
    // A bare key would be taken from every program's typing.
    if (!keys.isEmpty() && !fKey &&
        !(first.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QApplication::beep();
        const QSignalBlocker quiet(shortcut_);
        shortcut_->clear();
        return;
    }
    // The new keys are stored before the focus is cleared, because the FocusOut branch reads the
    // stored shortcut and activates it.
    Settings(s_.defaults).setShortcut(keys);
    if (shortcut_->hasFocus())
        shortcut_->clearFocus();
    // Needed for the None button, where the recorder may not have the focus and no FocusOut
    // follows.
    s_.shortcut.set(Settings(s_.defaults).shortcut());
    refresh();
}

void SettingsWindow::showShortcutState() {
    // While the recorder listens, its prompt must stay. The shortcut is switched off at that time,
    // and a state change would otherwise put the "No shortcut" note in its place.
    if (shortcut_->hasFocus())
        return;
    const QKeySequence keys = Settings(s_.defaults).shortcut();
    shortcutNote_->setText(SettingsValues::shortcutNote(
        s_.shortcut.state(), keys.toString(QKeySequence::NativeText), toggleCommand_));
}

// Sizes the window to its rows, or to the screen when they are taller, and centres it. The rows
// must have their final texts by then, so present() refreshes first.
void SettingsWindow::fitOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize rows = scroll_->widget()->sizeHint();
    // Room for the title bar, which the window manager adds once the window shows.
    const int titleBar = isVisible() ? frameGeometry().height() - height() : 40;
    const int h = std::min(rows.height(), avail.height() - titleBar);
    // A vertical scroll bar takes its width from the rows, so the window grows by as much;
    // otherwise a horizontal bar would be needed too. With rows 900 high, 768 available and 40 for
    // the title bar, h is 728 and the bar's width is added.
    const int bar = h < rows.height() ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
    resize(std::min(rows.width() + bar, avail.width()), h);
    QRect r = frameGeometry();
    // Before the window shows, its frame geometry lacks the title bar, so the height is put
    // together by hand to centre the whole frame.
    r.setHeight(h + titleBar);
    r.moveCenter(avail.center());
    move(r.topLeft());
}

// Used for opening the window as well as for bringing an open one to the front. Only a hidden
// window is sized and placed, so an open one stays where the user put it.
void SettingsWindow::present() {
    refresh();
    watchLoginItem();
    if (!isVisible())
        fitOnScreen();
    show();
    raise();
    activateWindow();
    if (Trace::enabled()) {
        // Where the size slider lies in the window, for scripts that drag it.
        const QRect r(sliders_.front().slider->mapTo(this, QPoint(0, 0)),
                      sliders_.front().slider->size());
        Trace::line(QStringLiteral("settings window: size slider %1,%2 %3x%4")
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height())
                        .toUtf8()
                        .constData());
        // showLogin() traces changes only, so the state at opening gets its own line.
        traceLogin(login_->isChecked());
    }
}

void SettingsWindow::changeEvent(QEvent* event) {
    // Coming back to the window picks up what sends it no notice, such as an index that finished
    // building or a change in the file manager.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refresh();
    // The desktop switched between light and dark.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}

// Copies the current state into the widgets and may run at any time after build(). Nothing is
// stored on the way: the boxes and the position list are connected to signals that only the user
// sets off, and the sliders are blocked while they are set. Without that block sliderMoved() would
// store a rounded value and, for the size, bring in the dock.
void SettingsWindow::refresh() {
    const Settings settings(s_.defaults);
    position_->setCurrentIndex(position_->findText(DockEdges::title(s_.dock.edge())));
    autoHide_->setChecked(settings.autoHide());
    openFolders_->setChecked(settings.showOpenFolders());
    previews_->setChecked(settings.showPreviews());
    search_->setChecked(settings.showSearch());
    // A recorder that is listening is left alone, so a refresh cannot disturb the user's input.
    if (!shortcut_->hasFocus() && shortcut_->keySequence() != settings.shortcut()) {
        const QSignalBlocker quiet(shortcut_);
        shortcut_->setKeySequence(settings.shortcut());
    }
    showShortcutState();
    showLogin();
    indexStatus_->setText(
        SettingsValues::indexStatus({s_.index.isBuilding(), s_.index.builtAt(), s_.index.count()}));
    for (const SliderRow& row : sliders_) {
        const double v = s_.defaults.doubleForKey(row.key);
        const int position = int(std::lround(v * sliderScale));
        if (row.slider->value() != position) {
            // Shows the stored value without storing it again.
            const QSignalBlocker quiet(row.slider);
            row.slider->setValue(position);
        }
        // The label shows the stored value and not the slider's position. A size of 2 set by hand
        // reads 200% while the slider stops at its end, 1.3.
        row.value->setText(SettingsValues::valueText(*SettingsValues::slider(row.key), v));
    }
    using FileManagerTexts::Id;
    const QString fileManager = s_.dock.fileManagerName();
    openFolders_->setText(FileManagerTexts::text(Id::settingsOpenFolders, fileManager));
    previewsNote_->setText(FileManagerTexts::text(Id::previewsNote, fileManager));
    const bool denied = s_.dock.fileManagerPermissionDenied();
    finderNote_->setText(denied ? FileManagerTexts::text(Id::deniedNote, fileManager) : QString());
    // Hidden and not just emptied, so the row takes no height while there is nothing to tell.
    finderNote_->setVisible(denied);
}

// The list holds only titles, so the edge is found by comparing them. This relies on each edge
// having a title of its own.
void SettingsWindow::positionChosen(int index) {
    const QString title = position_->itemText(index);
    for (DockEdge e : DockEdges::allCases)
        if (DockEdges::title(e) == title) {
            s_.dock.setEdge(e);
            return;
        }
}

// Stores the box's new state first and only then calls the dock, so that the dock can read the new
// value. Previews need no call: their setting is only stored.
void SettingsWindow::toggled(QCheckBox* box) {
    const bool on = box->isChecked();
    Settings settings(s_.defaults);
    if (box == autoHide_) {
        settings.setAutoHide(on);
        s_.dock.applyAutoHide();
    } else if (box == openFolders_) {
        settings.setShowOpenFolders(on);
        s_.dock.reload(true);
    } else if (box == previews_) {
        settings.setShowPreviews(on);
    } else if (box == search_) {
        settings.setShowSearch(on);
        s_.dock.settingsChanged();
    } else if (box == login_) {
        // set() returns no result, so the box is set again from the entry. If the entry could not
        // be written, the box goes back to off although the wish stays stored.
        s_.login.set(on);
        // What the system actually did.
        login_->setChecked(s_.login.enabled());
    }
}

void SettingsWindow::sliderMoved(const SliderRow& row) {
    const SettingsValues::Slider& range = *SettingsValues::slider(row.key);
    // The slider moves more finely than the size is stored: a position standing for 0.93 is stored
    // as 0.95 and labelled 95%. The slider itself moves to the stored value at the next refresh.
    const double v = SettingsValues::rounded(range, double(row.slider->value()) / sliderScale);
    s_.defaults.set(row.key, v);
    row.value->setText(SettingsValues::valueText(range, v));
    // The delays are read whenever they are needed; the size changes the dock at once.
    if (row.key == QLatin1String("size")) {
        s_.dock.settingsChanged();
        // The dock may be hidden, so it is brought in for the user to see the new size.
        s_.dock.reveal();
    }
}

// The first refresh shows the state right after the start of the rebuild, the delayed one the
// result if the build has ended by then. A longer build shows its result at a later refresh, for
// example when the window becomes active again.
void SettingsWindow::rebuildIndex() {
    s_.index.rebuild(s_.dock.searchRoots());
    refresh();
    s_.clock.after(1, [w = QPointer<SettingsWindow>(this)] {
        if (w)
            w->refresh();
    });
}

// The defaults are reset before the dock is told, so that it reads the new values; the direct
// refresh then updates the whole window at once.
void SettingsWindow::resetClicked() {
    Settings(s_.defaults).resetToDefaults();
    s_.dock.settingsChanged();
    refresh();
}
