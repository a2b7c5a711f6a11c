/*
 * Keeps what is open beside the dock: a chain of columns, a group panel and a preview. The column
 * at level n sits at columns_[n], so the chain is cut from its end. The toggle methods and a new
 * search run closeAll, set the anchor, place and show, install the monitors and tell the dock;
 * what is opened from a group leaves the group standing. previewColumn_ is the column that owns
 * the preview, null when the dock or a group opened it. Presses elsewhere lead to closeAll through
 * the event filter or pointerPressed.
 */
#include "browser/BrowserPanel.h"

#include "browser/Column.h"
#include "browser/GroupPanel.h"
#include "browser/KeyTable.h"
#include "browser/RecentlyUsed.h"
#include "browser/RowIcons.h"
#include "browser/SearchResults.h"
#include "groups/GroupStore.h"
#include "model/Settings.h"
#include "panels/BrowserPlacement.h"
#include "panels/FloatingPanel.h"
#include "platform/Desktop.h"
#include "platform/LocalPath.h"
#include "platform/NotificationCenter.h"
#include "platform/Trace.h"
#include "ports/FileActionsPort.h"
#include "ports/PreviewPort.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// The helpers take the queue from s_, since `services` has been moved from by then; s_ must be
// initialised before them. While the preview is sharing, dialogOpen_ keeps presses elsewhere from
// closing the panels.
BrowserPanel::BrowserPanel(BrowserPort::Dock& dock, Services services)
    : dock_(dock), s_(std::move(services)),
      icons_(std::make_unique<RowIcons>(s_.iconQueue,
                                        [this] {
                                            for (const auto& c : columns_)
                                                c->table().viewport()->update();
                                        })),
      recentlyUsed_(std::make_unique<RecentlyUsed>(s_.iconQueue, Sorting::recentlyUsedPath(),
                                                   [this] { resortAll(); })) {
    s_.preview->onClose = [this] { dock_.panelsChanged(); };
    s_.preview->onSharing = [this](bool on) { dialogOpen_ = on; };
    groupsObserver_ = s_.notes.observe(GroupStore::changed,
                                       [this](const std::optional<QString>&) { groupsChanged(); });
}

// The watch and the observer hold a pointer to this object and could call it after its end, so
// both are undone here.
BrowserPanel::~BrowserPanel() {
    cancelWork(pressWatch_);
    s_.notes.remove(groupsObserver_);
    removeMonitors();
}

bool BrowserPanel::isAnyOpen() const {
    return !columns_.empty() || s_.preview->isVisible() || group_;
}

bool BrowserPanel::showPreviews() const {
    return Settings(s_.defaults).showPreviews();
}

// Levels count from 0: with three columns, level 1 has one after it (3 > 2) and level 2 has none
// (3 > 3 fails).
bool BrowserPanel::hasColumnsAfter(const Column& column) const {
    return int(columns_.size()) > column.level() + 1;
}

void BrowserPanel::toggle(const QString& folder, const Rect& from) {
    // Closes only a folder that was opened from the dock itself. A column opened from a group can
    // show the same folder, but its anchor is the "group:" one, so the click opens the folder anew
    // beside the dock.
    if (!columns_.empty() && anchorPath_ == folder && columns_.front()->folder() == folder) {
        closeAll();
        return;
    }
    closeAll();
    anchor_ = from;
    anchorPath_ = folder;
    columns_.push_back(std::make_unique<Column>(*this, 0, folder));
    Column& first = *columns_.front();
    place(first, std::nullopt, std::nullopt);
    first.show(true);
    installMonitors();
    dock_.panelsChanged();
}

void BrowserPanel::togglePreview(const QString& file, const Rect& from) {
    // With columns open the preview may belong to one of them; the click then shows the file
    // beside the dock instead of hiding it.
    if (s_.preview->isVisible() && s_.preview->path() == file && columns_.empty()) {
        s_.preview->hide();
        dock_.panelsChanged();
        return;
    }
    closeAll();
    anchor_ = from;
    anchorPath_ = file;
    previewColumn_ = nullptr;
    const std::optional<ScreenInfo> screen =
        BrowserPlacement::screenFor(from, s_.desktop.screens());
    // Fitted before the placement, which works from the preview's current size.
    if (screen)
        s_.preview->fitTo(screen->visibleFrame);
    const Point at = BrowserPlacement::besideDock(
        s_.preview->currentSize(), from, dock_.dockFrame(), dock_.edge(),
        screen ? std::optional(screen->visibleFrame) : std::nullopt);
    s_.preview->show(file, at);
    installMonitors();
    dock_.panelsChanged();
}

void BrowserPanel::toggleGroup(const QString& id, const Rect& from, bool rename) {
    // A rename request for the open group does not toggle it shut: the panel is closed, built
    // again and put into renaming.
    if (group_ && group_->id() == id && !rename) {
        closeAll();
        return;
    }
    closeAll();
    // For an id without a group nothing is opened, though the earlier panels have already closed.
    if (!s_.groups.group(id))
        return;
    anchor_ = from;
    // The prefix keeps group ids apart from the folder and file paths held in the same field.
    anchorPath_ = QStringLiteral("group:") + id;
    group_ = std::make_unique<GroupPanel>(*this, id);
    const std::optional<ScreenInfo> screen =
        BrowserPlacement::screenFor(from, s_.desktop.screens());
    group_->show(BrowserPlacement::besideDock(
        group_->panel().frame().size, from, dock_.dockFrame(), dock_.edge(),
        screen ? std::optional(screen->visibleFrame) : std::nullopt));
    if (rename)
        group_->beginRename();
    installMonitors();
    dock_.panelsChanged();
}

void BrowserPanel::groupAddItems() {
    if (group_)
        group_->addItems();
}

// Runs on each change in the group store. An open group that still exists is reloaded; if it is
// gone, closeAll also takes the columns and preview opened from it.
void BrowserPanel::groupsChanged() {
    if (!group_)
        return;
    if (s_.groups.group(group_->id()))
        group_->reload();
    else
        closeAll();
}

void BrowserPanel::openFolder(const QString& folder, GroupPanel& beside, const Rect& cellRect) {
    s_.preview->hide();
    previewColumn_ = nullptr;
    // Level -1 lies before the first column, so the whole chain goes while the group stays. The
    // monitors need no installing here, as toggleGroup did that when the group opened.
    closeColumns(-1);
    columns_.push_back(std::make_unique<Column>(*this, 0, folder));
    Column& first = *columns_.front();
    // Its top a point above the cell's.
    place(first, beside.panel().frame(), Rect(cellRect.minX(), cellRect.maxY() - 40, 1, 1));
    first.show(true);
    first.focus();
    dock_.panelsChanged();
}

void BrowserPanel::showPreview(const QString& file, GroupPanel& beside) {
    closeColumns(-1);
    previewColumn_ = nullptr;
    // previewOrigin may resize the preview; as an argument it runs before show does.
    s_.preview->show(file, previewOrigin(beside.panel().frame()));
    dock_.panelsChanged();
}

bool BrowserPanel::isSearch() const {
    return !columns_.empty() && columns_.front()->isSearch();
}

// The results replace whatever was open; further results update the search column in place
// and move it for its new height. The keyboard stays in the search field.
void BrowserPanel::showSearch(const QString& query, const std::vector<SearchItem>& items, int total,
                              const Rect& from) {
    std::vector<BrowserRow> rows = SearchResults::rows(items, dock_.keptPaths(), LocalPath::home());
    if (isSearch()) {
        Column& column = *columns_.front();
        // Columns behind the results belong to a row of the old list, so they go before the rows
        // are replaced; level 0 keeps the search column itself.
        closeColumns(0);
        // closeColumns hides a preview only when its owner is removed. One owned by the search
        // column, which stays, is hidden here.
        if (previewColumn_ == &column) {
            s_.preview->hide();
            previewColumn_ = nullptr;
        }
        anchor_ = from;
        column.setSearch(query, std::move(rows), total);
        place(column, std::nullopt, std::nullopt);
        traceSearch(column);
        dock_.panelsChanged();
        return;
    }
    closeAll();
    anchor_ = from;
    columns_.push_back(std::make_unique<Column>(*this, query, std::move(rows), total));
    Column& column = *columns_.front();
    place(column, std::nullopt, std::nullopt);
    column.show(false);
    traceSearch(column);
    installMonitors();
    dock_.panelsChanged();
}

void BrowserPanel::traceSearch(const Column& column) const {
    if (!Trace::enabled())
        return;
    // A search without results still gives a line, with name and detail left blank.
    const BrowserRow* first = column.rows().empty() ? nullptr : &column.rows().front();
    Trace::line(
        qPrintable(QStringLiteral("search column: %1: %2; first %3 (%4)")
                       .arg(column.title(), column.status(), first ? first->name : QString(),
                            first ? first->detail.value_or(QString()) : QString())));
}

// Repeats the column's last placement from the rects that place stored in it, asking for its
// preferred size afresh.
void BrowserPanel::listed(Column& column) {
    place(column, column.placedBeside().parent, column.placedBeside().row);
}

// The rects are stored before the screen is looked up, so listed can repeat the placement even if
// no screen was found this time. With both rects the column goes beside its parent's row,
// otherwise beside the dock at anchor_. The screen is looked up from the parent when there is one,
// else from the anchor.
void BrowserPanel::place(Column& column, std::optional<Rect> parent, std::optional<Rect> rowRect) {
    column.setPlacedBeside({parent, rowRect});
    const Rect reference = parent.value_or(anchor_);
    const std::optional<ScreenInfo> screen =
        BrowserPlacement::screenFor(reference, s_.desktop.screens());
    if (!screen)
        return;
    const Rect& v = screen->visibleFrame;
    const Size size = column.preferredSize(v);
    const Point origin =
        parent && rowRect
            ? BrowserPlacement::besideParent(size, *parent, *rowRect, dock_.edge(), v)
            : BrowserPlacement::besideDock(size, anchor_, dock_.dockFrame(), dock_.edge(), v);
    column.panel().setFrame(Rect(origin.x, origin.y, size.width, size.height));
}

// Changes the preview as well as returning a point: it goes back to its saved size, is fitted to
// the screen, and takes another width if the place beside the neighbour asks for one. Call it just
// before showing, as the point holds for that size. Without a screen the size is left alone and
// the neighbour's own origin is returned.
Point BrowserPanel::previewOrigin(const Rect& beside) {
    const std::optional<ScreenInfo> screen =
        BrowserPlacement::screenFor(beside, s_.desktop.screens());
    if (!screen)
        return beside.origin;
    s_.preview->restoreSavedSize();
    s_.preview->fitTo(screen->visibleFrame);
    const Size size = s_.preview->currentSize();
    const BrowserPlacement::PreviewPlace place = BrowserPlacement::besideFrame(
        size, PreviewPort::minSize.width, beside, dock_.edge(), screen->visibleFrame);
    if (place.width != size.width)
        s_.preview->setWidth(place.width);
    return place.origin;
}

void BrowserPanel::expand(Column& column, int row, bool focus) {
    if (row < 0 || row >= int(column.rows().size()) || !column.rows()[size_t(row)].isFolder)
        return;
    // The folder is already open in the next column, so at most the focus moves. The second test
    // is needed because closeColumns does not clear the expanded row, which can outlast the column
    // it opened.
    if (column.expandedRow() == row && hasColumnsAfter(column)) {
        if (focus)
            columns_[size_t(column.level() + 1)]->focusFirst();
        return;
    }
    closeColumns(column.level());
    // Only this column can still match here: closeColumns has already hidden the preview of a
    // column behind it.
    if (previewColumn_ && previewColumn_->level() >= column.level()) {
        s_.preview->hide();
        previewColumn_ = nullptr;
    }
    column.setExpanded(row);
    // push_back may move the list's pointers but not the Column objects, so `column` stays valid.
    columns_.push_back(
        std::make_unique<Column>(*this, column.level() + 1, column.rows()[size_t(row)].path));
    Column& child = *columns_.back();
    place(child, column.panel().frame(), column.screenRect(row));
    child.show(false);
    if (focus)
        child.focusFirst();
    dock_.panelsChanged();
}

// Keeps levels 0 to `level`, removing from the end: of four columns, level 1 leaves two, level 0
// leaves one and level -1 none. It neither tells the dock nor clears the expanded row of the last
// column kept.
void BrowserPanel::closeColumns(int level) {
    while (int(columns_.size()) > level + 1) {
        // Compared while the list still holds the column, as retire takes the pointer away.
        if (columns_.back().get() == previewColumn_) {
            s_.preview->hide();
            previewColumn_ = nullptr;
        }
        retire(std::move(columns_.back()));
        columns_.pop_back();
    }
}

// Columns close from their own key and mouse handlers: they go once those have returned.
void BrowserPanel::retire(std::unique_ptr<Column> column) {
    column->close();
    // Without release the unique_ptr would delete the column as this function ends.
    column.release()->deleteLater();
}

// Does nothing when no column follows, so the preview methods can call it without asking first.
void BrowserPanel::collapse(Column& column) {
    if (!hasColumnsAfter(column))
        return;
    closeColumns(column.level());
    column.setExpanded(std::nullopt);
    dock_.panelsChanged();
}

void BrowserPanel::leave(Column& column) {
    const int level = column.level();
    // Level 0 has no parent to go back to. The pointer comparison stops a call from a column that
    // was retired but not yet deleted, whose level may by now belong to another column.
    if (level < 1 || level >= int(columns_.size()) || columns_[size_t(level)].get() != &column)
        return;
    Column& parent = *columns_[size_t(level - 1)];
    closeColumns(level - 1);
    parent.setExpanded(std::nullopt);
    parent.focus();
    dock_.panelsChanged();
}

void BrowserPanel::previewFile(Column& column, int row) {
    if (row < 0 || row >= int(column.rows().size()) || column.rows()[size_t(row)].isFolder)
        return;
    const QString& path = column.rows()[size_t(row)].path;
    // Tested before showPreviews, so such a path is opened even when previews are turned off.
    if (path.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive)) {
        s_.fileActions.open(path);
        return;
    }
    if (!showPreviews())
        return;
    // The columns behind go first, since the preview takes the place beside this one.
    collapse(column);
    previewColumn_ = &column;
    s_.preview->show(path, previewOrigin(column.panel().frame()));
    dock_.panelsChanged();
}

void BrowserPanel::previewMany(Column& column, const QStringList& paths) {
    if (!showPreviews() || paths.size() < 2)
        return;
    // The same paths are already in the grid, so a repeated call neither moves nor rebuilds it.
    // Once the grid is not showing, showMany runs again.
    if (s_.preview->isVisible() && previewColumn_ == &column && s_.preview->many() == paths &&
        s_.preview->showingGrid())
        return;
    collapse(column);
    previewColumn_ = &column;
    s_.preview->showMany(paths, previewOrigin(column.panel().frame()));
    dock_.panelsChanged();
}

// Runs before each fresh opening too, so it must cope with nothing being open. It tells the dock
// every time, which means that opening a folder tells it twice: once here, once after the new
// column shows.
void BrowserPanel::closeAll() {
    icons_->refreshOwn();
    cancelWork(pressWatch_);
    if (group_) {
        group_->close();
        // It may be closing from its own key handler.
        group_.release()->deleteLater();
    }
    s_.preview->hide();
    // Cleared before the columns are retired, so that it does not point at one that Qt deletes
    // later.
    previewColumn_ = nullptr;
    while (!columns_.empty()) {
        retire(std::move(columns_.back()));
        columns_.pop_back();
    }
    anchorPath_.reset();
    removeMonitors();
    dock_.panelsChanged();
}

void BrowserPanel::resortAll() {
    for (const auto& c : columns_)
        c->resort();
}

// Without a path the lists are reloaded but the preview's details stay as they are.
void BrowserPanel::tagsChanged(const std::optional<QString>& path) {
    for (const auto& c : columns_)
        c->reloadKeepingSelection();
    if (group_)
        group_->reload();
    if (path && s_.preview->path() == *path)
        s_.preview->refreshInfo();
}

void BrowserPanel::focusList() {
    if (!columns_.empty() && !columns_.front()->rows().empty())
        columns_.front()->focusFirst();
}

void BrowserPanel::openFirst() {
    if (columns_.empty() || columns_.front()->rows().empty())
        return;
    Column& first = *columns_.front();
    // A folder gets its own column and the keyboard with it; a file is opened at once, without a
    // preview.
    if (first.rows().front().isFolder)
        expand(first, 0, true);
    else
        s_.fileActions.open(first.rows().front().path);
}

// The flag keeps the filter from being installed twice and also tells pointerPressed whether to
// react at all. Set on the application, the filter sees the events of each widget in the program.
void BrowserPanel::installMonitors() {
    if (monitors_)
        return;
    monitors_ = true;
    qApp->installEventFilter(this);
}

void BrowserPanel::removeMonitors() {
    if (!monitors_)
        return;
    monitors_ = false;
    qApp->removeEventFilter(this);
}

// Presses anywhere on the desktop. Those inside the program's own windows are the event
// filter's to judge.
void BrowserPanel::pointerPressed(const PointerEvent& press) {
    if (!monitors_ || dialogOpen_ || QApplication::activeModalWidget())
        return;
    // Window frames are in Qt's screen coordinates, so the desktop's point is converted before
    // comparing.
    const QPoint at = Coordinates::toQt(press.point, s_.desktop.primaryBottom()).toPoint();
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->frameGeometry().contains(at))
            return;
    // With a group open the press may be the start of a file drag, so the decision waits for the
    // button.
    if (group_)
        closeUnlessDragging(press.dragCount);
    else
        closeAll();
}

// Polls until the left button is up, then asks whether a file drag began since `count`: if so the
// panels stay, otherwise they close. A new press cancels the watch before it, so no more than one
// runs.
void BrowserPanel::closeUnlessDragging(long count) {
    cancelWork(pressWatch_);
    pressWatch_ = s_.clock.every(buttonWatchInterval, 0, [this, count] {
        if (s_.desktop.leftButtonHeld())
            return;
        cancelWork(pressWatch_);
        if (!s_.desktop.fileDragSince(count))
            closeAll();
    });
}

bool BrowserPanel::eventFilter(QObject* watched, QEvent* event) {
    // The application's filter also gets events for objects that are not widgets; the type test
    // makes the cast to QWidget valid.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        const Point at = Coordinates::fromQt(press->globalPosition(), s_.desktop.primaryBottom());
        if (!isOurs(window, at))
            closeAll();
    }
    // The base filter returns false, so the press still reaches its widget even when it has just
    // closed the panels.
    return QObject::eventFilter(watched, event);
}

// True means that the press leaves the panels open, which holds for each press while a modal
// dialog is up or the preview is sharing. The dock is matched by its frame, not its window, so a
// press in that window but outside the frame goes on to the tests below.
bool BrowserPanel::isOurs(const QWidget* window, Point at) const {
    if (dialogOpen_ || QApplication::activeModalWidget())
        return true;
    if (!window)
        return false;
    if (window == s_.preview->window() || dock_.dockFrame().contains(at))
        return true;
    for (const auto& c : columns_)
        if (window == &c->panel())
            return true;
    if (group_ && window == &group_->panel())
        return true;
    // Menus, pop-ups and dialogs the program opened.
    const Qt::WindowType type = window->windowType();
    // windowType gives the type without the hint flags, so a plain comparison is enough.
    return type == Qt::Popup || type == Qt::Dialog || type == Qt::ToolTip || type == Qt::Sheet;
}
