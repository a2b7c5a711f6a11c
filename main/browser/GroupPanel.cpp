/*
 * Shows one group and keeps it in step with the store. reload() reads the group afresh by its id,
 * fills the title and the grid, and sizes the panel to the computed layout; renames, additions and
 * removals go to the store, not straight to the widgets. addItems() notes the panel's place and
 * the group's items before its dialog opens, a repeating timer runs dodge() while it is up, and
 * dialogFinished() stores what is new and brings the panel back. The browser's dialog flag and the
 * dock's menu flag are set together in addItems(), so both ways out, dialogFinished() and close(),
 * must clear both.
 */
#include "browser/GroupPanel.h"

#include "browser/AddItemsDialog.h"
#include "browser/BrowserPanel.h"
#include "browser/GroupCell.h"
#include "browser/GroupGrid.h"
#include "browser/PresentItemsFilter.h"
#include "groups/GroupGeometry.h"
#include "model/Paths.h"
#include "panels/BrowserPlacement.h"
#include "panels/FloatingPanel.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Workspace.h"
#include "ports/FileActionsPort.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The applications' folder: where an app to add is most likely found.
const QString applicationsFolder = QStringLiteral("/usr/share/applications");

// Glides a shown panel to the origin; a hidden one just goes there.
void glide(FloatingPanel& panel, Point origin, double seconds) {
    const Rect f = panel.frame();
    const Rect to(origin.x, origin.y, f.width(), f.height());
    if (!panel.isVisible()) {
        panel.setFrame(to);
        return;
    }
    // The animation is the panel's child, so it cannot outlive it, and it deletes itself once it
    // stops.
    auto* move = new QPropertyAnimation(&panel, "geometry", &panel);
    move->setDuration(int(seconds * 1000));
    // Widget geometry counts from the top of the screen, so the y-up target is converted first. No
    // start value is set: the glide begins wherever the panel is, even partway through an earlier
    // one.
    move->setEndValue(Coordinates::toQt(to, panel.desktop().primaryBottom()).toRect());
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

// build() has to come first, since reload() writes to the widgets it creates. The size given here
// lasts only until reload() applies the group's layout.
GroupPanel::GroupPanel(BrowserPanel& browser, QString id)
    : browser_(browser), id_(std::move(id)),
      panel_(std::make_unique<FloatingPanel>(browser.desktop(), Size{380, 260})) {
    build();
    reload();
}

// The timer's callback holds a bare `this`, so it must not run after this point. The dialog was
// given no parent and has to be disposed of here; dialog_ is null if it has already gone.
GroupPanel::~GroupPanel() {
    cancelWork(dodgeTimer_);
    if (dialog_)
        dialog_->deleteLater();
}

void GroupPanel::build() {
    titleField_ = new QLineEdit(panel_.get());
    QFont f = titleField_->font();
    f.setPixelSize(15);
    f.setWeight(QFont::DemiBold);
    titleField_->setFont(f);
    titleField_->setFrame(false);
    titleField_->setAlignment(Qt::AlignCenter);
    titleField_->setPlaceholderText(QStringLiteral("Group name"));
    titleField_->setToolTip(QStringLiteral("Click to rename"));
    // No plate of its own: the name sits on the panel.
    QPalette p = titleField_->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    titleField_->setPalette(p);
    // Fires on Return and also when the field loses the focus, so clicking elsewhere commits a
    // name too.
    connect(titleField_, &QLineEdit::editingFinished, this, &GroupPanel::renamed);

    grid_ = new GroupGrid(*this);
    scroll_ = new QScrollArea(panel_.get());
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the grid here; grid_ is only a plain pointer to it.
    scroll_->setWidget(grid_);
    // The cells sit on the panel's plate (setting the widget made it paint a background).
    grid_->setAutoFillBackground(false);

    // Cancelling works in two stages: while the name is being edited it only ends the edit,
    // otherwise it closes the whole browser.
    panel_->onCancel = [this] {
        if (titleField_->hasFocus()) {
            // Commits the name.
            titleField_->clearFocus();
            renamed();
            return;
        }
        browser_.closeAll();
    };
}

AddItemsDialog* GroupPanel::dialog() const {
    return dialog_;
}

// Looked up on each call, so callers see the store's current state, and nothing at all once the
// group is gone.
std::optional<GroupStore::Group> GroupPanel::group() const {
    return browser_.groups().group(id_);
}

GroupStore& GroupPanel::store() const {
    return browser_.groups();
}

Workspace& GroupPanel::workspace() const {
    return browser_.workspace();
}

Clock& GroupPanel::clock() const {
    return browser_.clock();
}

Tags& GroupPanel::tags() const {
    return browser_.tags();
}

void GroupPanel::reload() {
    const std::optional<GroupStore::Group> g = group();
    // With the group gone the panel stays as it was.
    if (!g)
        return;
    // A reload during typing must not overwrite the unfinished name.
    if (!titleField_->hasFocus())
        titleField_->setText(g->name);
    panel_->setWindowTitle(QStringLiteral("Tenvo Group: ") + displayable(g->name));
    grid_->setItems(g->items);
    const GroupGeometry::Layout l = GroupGeometry::layout(int(g->items.size()));
    const Rect before = panel_->frame();
    const bool visible = panel_->isVisible();
    // With y up, a visible panel keeps its top edge and grows or shrinks at the bottom: a top at
    // 360 and a new height of 300 give an origin of 60. A hidden one keeps its origin.
    panel_->setFrame(Rect(before.minX(), visible ? before.maxY() - l.content.height : before.minY(),
                          l.content.width, l.content.height));
    // Content rectangles are given with y up; widgets place them from the top.
    const auto place = [&](QWidget& w, const Rect& r) {
        // For content 300 high, a rectangle reaching up to y 290 is placed 10 from the top.
        w.setGeometry(int(r.minX()), int(l.content.height - r.maxY()), int(r.width()),
                      int(r.height()));
    };
    place(*titleField_, l.title);
    place(*scroll_, l.scroll);
    // The scroll area does not resize its widget by default, so the grid gets its size here.
    grid_->resize(int(l.grid.width), int(l.grid.height));
    grid_->layoutCells(l.columns);
}

void GroupPanel::show(Point origin) {
    panel_->setFrameOrigin(origin);
    panel_->makeKey();
}

void GroupPanel::close() {
    // A name being typed is kept; after that the closed panel hears nothing more.
    if (titleField_->hasFocus())
        renamed();
    disconnect(titleField_, nullptr, this, nullptr);
    cancelWork(dodgeTimer_);
    if (dialog_) {
        // Nothing to add and no way home: the panel goes.
        dialog_->disconnect(this);
        dialog_->reject();
        // dialogFinished() normally clears these flags, but the disconnect above keeps it from
        // running.
        browser_.setDialogOpen(false);
        browser_.dock().setMenuOpen(false);
    }
    panel_->orderOut();
}

// The panel becomes key first, so that keys reach the field; with everything selected, typing
// replaces the old name.
void GroupPanel::beginRename() {
    panel_->makeKey();
    titleField_->setFocus(Qt::OtherFocusReason);
    titleField_->selectAll();
}

void GroupPanel::renamed() {
    store().rename(id_, titleField_->text());
    // Surrounding blanks go; an empty name gives way to the stored one.
    if (const std::optional<GroupStore::Group> g = group())
        titleField_->setText(g->name);
}

// The order of the tests decides: a missing item only beeps, and a path that is both an app and a
// folder is opened, not browsed.
void GroupPanel::clicked(GroupCell& cell) {
    if (!cell.path()) {
        addItems();
        return;
    }
    const QString& path = *cell.path();
    if (!exists(path))
        workspace().beep();
    else if (isApp(path))
        browser_.fileActions().open(path);
    else if (isBrowsableFolder(path))
        browser_.openFolder(path, *this, cell.screenRect());
    else
        browser_.showPreview(path, *this);
}

std::unique_ptr<QMenu> GroupPanel::menuFor(const GroupCell& cell) {
    if (!cell.path())
        return nullptr;
    // Copied, because the remove action below must not depend on the cell still being there.
    const QString path = *cell.path();
    std::unique_ptr<QMenu> menu = browser_.fileActions().menu(
        path, isBrowsableFolder(path), browser_.dock().keptPaths().contains(path),
        const_cast<GroupCell*>(&cell));
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Remove from Group"));
    connect(remove, &QAction::triggered, this, [this, path] { store().remove(id_, path); });
    return menu;
}

void GroupPanel::runMenu(QMenu& menu, const QPoint& at) {
    browser_.dock().setMenuOpen(true);
    // exec() returns only when the menu has closed, so the dock's flag covers the whole time it is
    // open.
    menu.exec(at);
    browser_.dock().setMenuOpen(false);
}

void GroupPanel::addItems() {
    // One dialog at a time: asking again brings the open one forward.
    if (dialog_) {
        dialog_->raise();
        return;
    }
    const std::optional<GroupStore::Group> g = group();
    const QString name = g ? g->name : QStringLiteral("the group");
    dialog_ = new AddItemsDialog(QStringLiteral("Add to Group"),
                                 QStringLiteral("Choose apps, folders or files to add to \u201c") +
                                     name + QStringLiteral("\u201d."),
                                 applicationsFolder);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Taken before the first dodge can move the panel.
    home_ = panel_->frame().origin;
    before_.clear();
    if (g)
        before_ = QSet<QString>(g->items.begin(), g->items.end());
    // The filter belongs to the dialog and goes with it.
    dialog_->setProxyModel(new PresentItemsFilter(before_, dialog_));
    browser_.setDialogOpen(true);
    browser_.dock().setMenuOpen(true);
    connect(dialog_, &QDialog::finished, this,
            [this](int result) { dialogFinished(result == QDialog::Accepted); });
    // Not modal: the panel and the dock stay usable while it is up.
    dialog_->setModal(false);
    dialog_->show();
    dialog_->activateWindow();
    // The height is needed besides the origin because added items can make the panel taller; the
    // way back is measured from the top edge.
    homeHeight_ = panel_->frame().height();
    // Checked repeatedly, since the user can move or resize the dialog at any time.
    dodgeTimer_ = clock().every(dodgeInterval, 0, [this] { dodge(); });
}

void GroupPanel::dodge() {
    // The timer stops itself once the dialog is gone or no longer marked open.
    if (!dialog_ || !browser_.dialogOpen()) {
        cancelWork(dodgeTimer_);
        return;
    }
    // The frame the window system drew around the dialog.
    const Rect d =
        Coordinates::fromQt(QRectF(dialog_->frameGeometry()), browser_.desktop().primaryBottom());
    const Rect f = panel_->frame();
    // Without an overlap the panel stays put, so it does not keep moving after it has stepped
    // aside.
    if (d.width() <= minDialogWidth || !d.intersects(f))
        return;
    // The dialog's screen counts, not the panel's; if none is found the panel stays where it is.
    const std::optional<ScreenInfo> screen =
        BrowserPlacement::screenFor(d, browser_.desktop().screens());
    if (!screen)
        return;
    glide(*panel_, GroupGeometry::besideDialog(d, f.size, screen->visibleFrame), glideSeconds);
    panel_->orderFrontRegardless();
}

// Runs for both outcomes; a cancelled dialog leaves `added` empty, and the panel still goes home.
void GroupPanel::dialogFinished(bool accepted) {
    cancelWork(dodgeTimer_);
    browser_.setDialogOpen(false);
    browser_.dock().setMenuOpen(false);
    QStringList added;
    if (accepted && dialog_)
        for (const QString& p : dialog_->chosen()) {
            const QString path = normalizePath(p);
            // Skips what the group held at the start and repeated choices: with /a present,
            // choosing /a, /b and /b adds only /b.
            if (!before_.contains(path) && !added.contains(path))
                added << path;
        }
    // The store announces an addition, which reloads an open panel.
    if (!added.isEmpty())
        store().add(id_, added);
    // The additions are already stored by now; a panel the browser no longer shows must not move
    // or take the keyboard.
    if (browser_.group() != this)
        return;
    if (added.isEmpty())
        reload();
    const Rect f = panel_->frame();
    // Puts the top edge back where it was: an origin of 200 and a height of 260 put the top at
    // 460, so a panel now 340 high goes to 120.
    glide(*panel_, {home_.x, home_.y + homeHeight_ - f.height()}, glideSeconds);
    panel_->makeKey();
    const QSet<QString> fresh(added.begin(), added.end());
    // Runs later, when the grid may have been destroyed, hence the guarded pointer and the copied
    // set.
    clock().post([grid = QPointer<GroupGrid>(grid_), fresh] {
        if (grid)
            grid->flash(fresh);
    });
}
