#include "dock/DockView.h"

#include "dock/DockItemView.h"
#include "dock/DockViewHost.h"
#include "dock/GripView.h"
#include "model/DockPlacement.h"
#include "model/Paths.h"
#include "model/Settings.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/LocalPath.h"
#include "platform/Trace.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSet>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>

namespace {
void place(QWidget* widget, const std::optional<QRectF>& frame) {
    widget->setVisible(frame.has_value());
    if (frame)
        widget->setGeometry(frame->toRect());
}
} // namespace

DockView::DockView(DockViewHost& controller, Defaults& defaults, Clock& clock,
                   const Desktop& desktop, QWidget* parent)
    : QWidget(parent), controller_(controller), defaults_(defaults), clock_(clock),
      desktop_(desktop), divider_(new QFrame(this)),
      hint_(new QLabel(QStringLiteral("Drag folders or files here"), this)),
      searchField_(new QLineEdit(this)), grip_(new GripView(*this)) {
    resize(int(DockPlacement::thickness(Settings(defaults_).size())), 120);
    // The role first: setting the name already makes the widget's accessible interface.
    setProperty("accessibleRole", int(QAccessible::ToolBar));
    setAccessibleName(QStringLiteral("Tenvo Dock"));
    setAcceptDrops(true);

    divider_->setObjectName(QStringLiteral("divider"));
    divider_->setAutoFillBackground(true);
    divider_->setBackgroundRole(QPalette::Mid);

    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignCenter);
    hint_->setFont(Fonts::system(11, QFont::Medium));
    hint_->setForegroundRole(QPalette::PlaceholderText);

    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setPlaceholderText(QStringLiteral("Search"));
    searchField_->setToolTip(
        QStringLiteral("Search every folder and file inside the dock's folders"));
    searchField_->setClearButtonEnabled(true);
    searchField_->setAccessibleName(QStringLiteral("Search"));
    for (QToolButton* clear : searchField_->findChildren<QToolButton*>())
        clear->setAccessibleName(QStringLiteral("Clear the search"));
    searchField_->setFont(Fonts::system(11.5));
    // Whatever is dragged over the field is meant for the dock, not typed into the field.
    searchField_->setAcceptDrops(false);
    searchField_->installEventFilter(this);
    connect(searchField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { controller_.searchChanged(text); });

    grip_->setObjectName(QStringLiteral("grip"));

    // Whenever the dock has the keyboard; in the search field the field's own undo comes
    // after it (see eventFilter).
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this,
            [this] { controller_.undoRemoval(); });
}

DockView::~DockView() {
    cancelWork(dragScroll_);
}

bool DockView::vertical() const {
    return DockEdges::vertical(controller_.edge());
}

DockItemView* DockView::tile(const QString& key) const {
    const auto it = tiles_.find(key);
    return it == tiles_.end() ? nullptr : it->second;
}

QString DockView::searchText() const {
    return searchField_->text();
}

void DockView::setSearchText(const QString& text) {
    searchField_->setText(text);
}

void DockView::update(const std::vector<DockEntry>& entries) {
    layout_.entries = entries;
    QSet<QString> keys;
    for (const DockEntry& e : entries)
        keys.insert(DockLayout::key(e));

    for (auto it = tiles_.begin(); it != tiles_.end();) {
        if (keys.contains(it->first)) {
            ++it;
            continue;
        }
        DockItemView* gone = it->second;
        controller_.hoverLabelHide(gone);
        if (dropTile_ == gone)
            setDropTile(nullptr);
        gone->hide();
        // Later: the tile may be inside its own drag right now.
        gone->deleteLater();
        it = tiles_.erase(it);
    }

    for (const DockEntry& e : entries) {
        const QString key = DockLayout::key(e);
        if (DockItemView* existing = tile(key)) {
            existing->setEntry(e);
            // The group's contents may have changed even when its entry has not.
            if (e.groupID())
                existing->refreshGroup();
        } else {
            auto* created = new DockItemView(e, *this);
            created->setGeometry(QRect());
            tiles_.emplace(key, created);
        }
    }
}

double DockView::fit(double maxLength) {
    const Settings settings(defaults_);
    layout_.vertical = vertical();
    return layout_.fit(maxLength, settings.showSearch(), settings.size());
}

void DockView::layoutItems(bool animated) {
    layout_.vertical = vertical();
    const DockLayout::Frames frames = layout_.layout(size(), Settings(defaults_).showSearch());
    place(searchField_, frames.searchField);
    place(hint_, frames.hint);
    place(divider_, frames.divider);
    if (layout_.draggedPath)
        if (DockItemView* dragged = tile(QStringLiteral("k:") + *layout_.draggedPath))
            dragged->hide();
    grip_->setGeometry(frames.grip.toRect());
    grip_->update();

    if (animation_)
        animation_->stop();
    QParallelAnimationGroup* group = animated ? new QParallelAnimationGroup(this) : nullptr;
    for (const auto& [key, frame] : frames.tiles) {
        DockItemView* t = tile(key);
        if (!t)
            continue;
        // Scrolling tiles show only between the search field and the grip.
        const QRectF shown = layout_.shownPart(frame);
        t->setVisible(!shown.isEmpty());
        if (shown == frame)
            t->clearMask();
        else if (!shown.isEmpty())
            t->setMask(shown.translated(-frame.topLeft()).toRect());
        if (group && !t->geometry().isEmpty()) {
            auto* slide = new QPropertyAnimation(t, "geometry", group);
            slide->setDuration(180);
            slide->setEndValue(frame.toRect());
            group->addAnimation(slide);
        } else {
            t->setGeometry(frame.toRect());
        }
        t->update();
    }
    if (group) {
        animation_ = group;
        group->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void DockView::edgeChanged() {
    if (animation_)
        animation_->stop();
    for (const auto& [key, t] : tiles_) {
        t->setGeometry(QRect());
        t->update();
    }
}

void DockView::refreshIcons() {
    for (const auto& [key, t] : tiles_)
        t->refresh();
}

std::optional<Rect> DockView::screenRect(const QString& keptPath) const {
    const DockItemView* t = tile(QStringLiteral("k:") + keptPath);
    return t ? t->screenRect() : std::nullopt;
}

std::optional<QString> DockView::internalPath(const QMimeData& data) const {
    if (!draggedTile_ || !data.hasFormat(itemFormat))
        return std::nullopt;
    return draggedTile_->entry().path;
}

void DockView::tileDragBegan(DockItemView* t) {
    draggedTile_ = t;
    controller_.setInternalDragActive(true);
    controller_.dragEntered();
    if (t->entry().pinned) {
        const std::vector<DockEntry> kept = layout_.kept();
        const auto found = std::find_if(kept.begin(), kept.end(), [&](const DockEntry& e) {
            return e.path == t->entry().path;
        });
        layout_.gapIndex =
            found == kept.end() ? std::nullopt : std::optional(int(found - kept.begin()));
        layout_.draggedPath = t->entry().path;
    }
    controller_.relayout(true);
}

void DockView::tileDragEnded(DockItemView* t, Point at, Qt::DropAction operation) {
    draggedTile_ = nullptr;
    cancelWork(dragScroll_);
    layout_.draggedPath.reset();
    layout_.gapIndex.reset();
    controller_.setInternalDragActive(false);
    const DockEntry entry = t->entry();
    // A drag ends untaken alike when Escape cancelled it (the button is still down), when it
    // was let go over the dock's panels or another program's window (refused or not taking
    // drops at all) and when it was let go on the desktop: only the last one removes.
    const bool outside = isOutsideDock(at);
    const bool untaken = operation == Qt::IgnoreAction && entry.pinned && outside;
    const bool held = untaken && desktop_.leftButtonHeld();
    const bool bare = untaken && !held && desktop_.pointerOverBareDesktop();
    if (Trace::enabled())
        Trace::line(QStringLiteral("tile drag: %5 ended, action %1, outside %2, held %3, bare %4")
                        .arg(int(operation))
                        .arg(outside)
                        .arg(held)
                        .arg(bare)
                        .arg(t->name())
                        .toUtf8()
                        .constData());
    if (bare)
        controller_.tileDraggedOut(entry.path, t->name());
    controller_.dragExited();
}

bool DockView::isOutsideDock(Point screenPoint) const {
    return DockLayout::isOutsideDock(screenPoint, controller_.panelFrame());
}

int DockView::slot(QPointF p) const {
    return layout_.slot(vertical() ? p.y() : p.x());
}

void DockView::updateGap(QPointF p) {
    const int s = slot(p);
    if (layout_.gapIndex == s)
        return;
    layout_.gapIndex = s;
    controller_.relayout(true);
}

void DockView::clearGap() {
    if (!layout_.gapIndex)
        return;
    layout_.gapIndex.reset();
    controller_.relayout(true);
}

QStringList DockView::folderPaths(const QMimeData& data) {
    if (dropCache_ && dropCache_->data == &data)
        return dropCache_->paths;
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        // The URL's bytes as they are: Qt's own conversion drops names that are not UTF-8.
        const std::optional<QString> path =
            LocalPath::fromFileUri(url.toString(QUrl::FullyEncoded));
        if (path && exists(*path))
            paths << *path;
    }
    dropCache_ = DropCache{&data, paths};
    return paths;
}

void DockView::setDropTile(DockItemView* t) {
    if (dropTile_ == t)
        return;
    if (dropTile_)
        dropTile_->setDropTarget(false);
    dropTile_ = t;
    if (t)
        t->setDropTarget(true);
}

Qt::DropAction DockView::dragOperation(const QMimeData& data, QPointF p, Qt::DropActions possible) {
    const std::optional<QString> internal = internalPath(data);
    const bool hasFiles = !internal && !folderPaths(data).isEmpty();
    const Qt::DropAction fileAction = DockLayout::preferredFileAction(possible);
    if (internal || hasFiles)
        followDragScroll(p);
    const double c = vertical() ? p.y() : p.x();

    // Near a scrolling end the drag scrolls and opens the gap; no tile there is a target.
    if ((internal || hasFiles) && layout_.showsTilesAt(c) && !layout_.dragScrollDirection(c)) {
        std::vector<DockLayout::TileSpot> spots;
        std::vector<DockItemView*> order;
        for (const auto& [key, t] : tiles_) {
            spots.push_back(
                {t->entry().path, QRectF(t->geometry()), t->entry().pinned, t->isHidden()});
            order.push_back(t);
        }
        if (const auto target = DockLayout::dropTarget(spots, p, vertical(), internal)) {
            clearGap();
            setDropTile(order[*target]);
            return internal ? Qt::MoveAction : fileAction;
        }
    }
    setDropTile(nullptr);
    if (internal) {
        updateGap(p);
        return Qt::MoveAction;
    }
    if (hasFiles) {
        updateGap(p);
        return fileAction;
    }
    clearGap();
    return Qt::IgnoreAction;
}

bool DockView::performDragOperation(const QMimeData& data) {
    const std::optional<QString> internal = internalPath(data);
    if (DockItemView* target = dropTile_) {
        setDropTile(nullptr);
        layout_.gapIndex.reset();
        dropOnto(target, internal, folderPaths(data));
        return true;
    }
    const int index = layout_.gapIndex.value_or(int(layout_.kept().size()));
    layout_.gapIndex.reset();
    if (internal) {
        // A kept tile moved within the dock was left out when the gap's index was found.
        controller_.itemsDropped({*internal}, index, layout_.draggedPath == internal);
        return true;
    }
    const QStringList files = folderPaths(data);
    if (files.isEmpty())
        return false;
    controller_.itemsDropped(files, index, false);
    return true;
}

void DockView::dropOnto(DockItemView* t, const std::optional<QString>& internalPath,
                        const QStringList& paths) {
    if (const std::optional<QString> id = t->entry().groupID()) {
        controller_.itemsDroppedOnGroup(*id, internalPath ? QStringList{*internalPath} : paths,
                                        internalPath.has_value());
        return;
    }
    if (!internalPath)
        return;
    // Taken before the dock is rebuilt without the tile.
    const Rect remembered = t->screenRect().value_or(Rect());
    const std::optional<QString> made =
        controller_.tileDroppedOnTile(t->entry().path, *internalPath);
    if (!made)
        return;
    // After the dock has rebuilt its tiles, so the group tile can be found.
    clock_.post([view = QPointer<DockView>(this), id = *made, remembered] {
        if (view)
            view->controller_.browserToggleGroup(
                id, view->screenRect(QStringLiteral("group:") + id).value_or(remembered), true);
    });
}

void DockView::followDragScroll(QPointF p) {
    dragPoint_ = p;
    if (!layout_.dragScrollDirection(vertical() ? p.y() : p.x())) {
        cancelWork(dragScroll_);
        return;
    }
    if (!dragScroll_)
        dragScroll_ =
            clock_.every(dragScrollInterval, dragScrollInterval / 3, [this] { dragScrollStep(); });
}

void DockView::dragScrollStep() {
    const int direction = layout_.dragScrollDirection(vertical() ? dragPoint_.y() : dragPoint_.x());
    if (!direction || !layout_.scrollBy(direction * std::max(4.0, layout_.tileLen() / 4))) {
        cancelWork(dragScroll_);
        return;
    }
    scrolled();
    // The same pointer is now over another slot.
    if (layout_.gapIndex)
        updateGap(dragPoint_);
}

void DockView::scrolled() {
    controller_.hoverLabelHide(nullptr);
    layoutItems(false);
}

void DockView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // One notch moves one tile; a wheel turned sideways scrolls a horizontal dock too.
    const int notch = delta.y() != 0 ? delta.y() : delta.x();
    if (layout_.scrollBy(-notch / 120.0 * layout_.tileLen()))
        scrolled();
    event->accept();
}

void DockView::draggingExited() {
    cancelWork(dragScroll_);
    setDropTile(nullptr);
    layout_.gapIndex.reset();
    controller_.dragExited();
}

void DockView::dragEnterEvent(QDragEnterEvent* event) {
    // Every drag is new to the cache, even one whose data happens to reuse an address.
    dropCache_.reset();
    controller_.dragEntered();
    // Accepted even without an operation, so that moves and the leave still arrive.
    event->setDropAction(
        dragOperation(*event->mimeData(), event->position(), event->possibleActions()));
    event->accept();
}

void DockView::dragMoveEvent(QDragMoveEvent* event) {
    const Qt::DropAction action =
        dragOperation(*event->mimeData(), event->position(), event->possibleActions());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void DockView::dragLeaveEvent(QDragLeaveEvent*) {
    draggingExited();
}

void DockView::dropEvent(QDropEvent* event) {
    const Qt::DropAction action = internalPath(*event->mimeData())
                                      ? Qt::MoveAction
                                      : DockLayout::preferredFileAction(event->possibleActions());
    const bool used = performDragOperation(*event->mimeData());
    draggingExited();
    dropCache_.reset();
    if (used) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

void DockView::contextMenuEvent(QContextMenuEvent* event) {
    if (const std::unique_ptr<QMenu> menu = controller_.optionsMenu())
        menu->exec(event->globalPos());
}

void DockView::showEvent(QShowEvent*) {
    // Tiles see their own moves, not those of the panel that holds them.
    window()->installEventFilter(this);
}

bool DockView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        for (const auto& [key, t] : tiles_)
            t->followPointer();
    if (watched == searchField_) {
        if (event->type() == QEvent::MouseButtonPress)
            controller_.searchPressed();
        else if (event->type() == QEvent::FocusIn)
            controller_.searchFocused();
        else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo))
                return controller_.undoRemoval();
            return handleSearchKey(key->key());
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<DockItemView*> DockView::focusableTiles() const {
    std::vector<DockItemView*> out;
    for (const DockEntry& e : layout_.entries)
        if (DockItemView* t = tile(DockLayout::key(e)); t && t->focusPolicy() != Qt::NoFocus)
            out.push_back(t);
    return out;
}

void DockView::focusTile(DockItemView* t) {
    if (layout_.scrollToShow(QRectF(t->geometry())))
        scrolled();
    t->setFocus(Qt::OtherFocusReason);
}

void DockView::tileFocused(DockItemView* t) {
    focusedTile_ = t;
}

bool DockView::tileKey(DockItemView* t, int key) {
    if (key == Qt::Key_Escape) {
        controller_.letGo();
        return true;
    }
    const std::vector<DockItemView*> tiles = focusableTiles();
    const auto at = std::find(tiles.begin(), tiles.end(), t);
    if (at == tiles.end())
        return false;
    const auto index = at - tiles.begin();
    const auto last = std::ssize(tiles) - 1;
    std::ptrdiff_t to;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        to = std::max<std::ptrdiff_t>(index - 1, 0);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        to = std::min(index + 1, last);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    default:
        return false;
    }
    focusTile(tiles[size_t(to)]);
    return true;
}

bool DockView::focusNextPrevChild(bool next) {
    const QWidget* focused = focusWidget();
    const std::vector<DockItemView*> tiles = focusableTiles();
    if (focused == searchField_ || !focused) {
        if (tiles.empty())
            return true;
        // The tile the keyboard was on last, else the first one (the last one backwards).
        const bool known = focusedTile_ && std::find(tiles.begin(), tiles.end(),
                                                     focusedTile_.data()) != tiles.end();
        focusTile(known ? focusedTile_.data() : next ? tiles.front() : tiles.back());
        return true;
    }
    if (searchField_->isVisible()) {
        searchField_->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Without the search field the tiles are the only stop.
    return true;
}

bool DockView::handleSearchKey(int key) {
    switch (key) {
    case Qt::Key_Down:
        controller_.browserFocusList();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        controller_.browserOpenFirst();
        return true;
    case Qt::Key_Escape:
        // The first Escape takes back what was typed, the next one leaves the dock.
        if (searchField_->text().isEmpty()) {
            controller_.letGo();
            return true;
        }
        searchField_->clear();
        controller_.searchChanged(QString());
        return true;
    default:
        return false;
    }
}
