/*
 * Draws one entry of the dock (an item, a group or a separator) and turns pointer and key input on
 * it into requests to the view's host. The entry is the source: refresh() derives the name, icons
 * and accessible texts from it, and painting works from these and from iconRect(), on which the
 * other geometry is built. A press is held in downPos_ until it ends as a click or becomes a drag,
 * and the keys join the same click path. Drags and menus run nested event loops in which the dock
 * may be rebuilt, so code that runs during or after them relies on guarded pointers, copies or the
 * host.
 */
#include "dock/DockItemView.h"

#include "dock/DockView.h"
#include "dock/DockViewHost.h"
#include "model/FileManagerTexts.h"
#include "model/FolderStore.h"
#include "model/Paths.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/LocalPath.h"
#include "tags/TagDots.h"
#include "tags/Tags.h"

#include <QAccessible>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// A path that ends in a slash, the root among them, has an empty file name, so the whole path is
// shown instead.
QString displayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return displayable(name.isEmpty() ? path : name);
}

// The display name without its last extension; a leading dot is no extension.
QString baseName(const QString& path) {
    const QString name = displayName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" becomes "a.tar". A missing dot gives -1 and a leading one 0, so "README" and
    // ".profile" both stay whole.
    return dot > 0 ? name.left(dot) : name;
}

// Replaces the colour's alpha rather than multiplying it, and pulls values outside 0 to 1 to the
// nearer end.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QList<Tag> tagList(const std::vector<Tag>& tags) {
    return QList<Tag>(tags.begin(), tags.end());
}

// The pointer over a place where letting go makes the item vanish: a small puff of smoke.
QPixmap poofCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(QColor(245, 245, 245));
    for (const QRectF& puff : {QRectF(4, 12, 12, 12), QRectF(16, 12, 12, 12), QRectF(9, 6, 14, 14),
                               QRectF(10, 16, 12, 10)})
        p.drawEllipse(puff);
    // The second pass fills the same puffs one pixel smaller and without a pen. This covers the
    // outlines where puffs overlap and leaves a single contour around the cloud.
    p.setPen(Qt::NoPen);
    for (const QRectF& puff : {QRectF(5, 13, 10, 10), QRectF(17, 13, 10, 10), QRectF(10, 7, 12, 12),
                               QRectF(11, 17, 10, 8)})
        p.drawEllipse(puff);
    return pixmap;
}
} // namespace

DockItemView::DockItemView(const DockEntry& entry, DockView& dockView)
    : QWidget(&dockView), dockView_(dockView), entry_(entry) {
    // A separator keeps this name, since refresh() leaves it alone. For a group it is only a
    // start, replaced by the stored name as soon as the group is found.
    name_ = isSeparator() ? QStringLiteral("Separator") : displayName(entry_.path);
    // Reached with Tab from the search field, then with the arrow keys (see DockView).
    setFocusPolicy(isSeparator() ? Qt::NoFocus : Qt::TabFocus);
    setProperty("accessibleRole",
                int(isSeparator() ? QAccessible::Separator : QAccessible::Button));
    // Asks the host for icons or the group, so the view's controller must already be able to
    // answer while tiles are being built.
    refresh();
}

DockViewHost& DockItemView::host() const {
    return dockView_.controller();
}

bool DockItemView::isSeparator() const {
    return FolderStore::isSeparator(entry_.path);
}

// Asked anew each time, so a tile keeps no copy of the edge that could go stale when the dock
// moves.
bool DockItemView::vertical() const {
    return DockEdges::vertical(host().edge());
}

void DockItemView::setEntry(const DockEntry& entry) {
    // An equal entry costs no icon lookup and no repaint. What changes outside the entry, such as
    // an icon that arrives later, therefore needs a direct call of refresh().
    if (entry == entry_)
        return;
    entry_ = entry;
    refresh();
}

void DockItemView::refresh() {
    // A group's path names no file, so its name and icons come from the group store. The bubble
    // follows afterwards because it shows the name just read.
    if (entry_.groupID()) {
        refreshGroup();
        if (hovering_)
            showNameBubble();
        return;
    }
    if (!isSeparator()) {
        icon_ = host().icon(entry_.path, entry_.available);
        name_ = displayName(entry_.path);
    }
    if (hovering_)
        showNameBubble();
    setAccessibleName(accessibleLabel());
    setAccessibleDescription(isSeparator() ? QString() : detail());
    update();
}

// The parts are appended in a fixed order: an available, closed folder "Docs" that is not kept
// reads "Docs, folder (not kept)". A group that can't be found counts as 0 items.
QString DockItemView::accessibleLabel() const {
    if (isSeparator())
        return name_;
    if (const std::optional<QString> id = entry_.groupID()) {
        const std::optional<GroupStore::Group> group = host().groupStoreGroup(*id);
        return name_ + QStringLiteral(", group of ") +
               QString::number(group ? group->items.size() : 0);
    }
    QString label = name_ + (entry_.isFolder      ? QStringLiteral(", folder")
                             : isApp(entry_.path) ? QStringLiteral(", application")
                                                  : QStringLiteral(", file"));
    if (!entry_.available)
        label += QStringLiteral(", missing");
    if (entry_.open)
        label +=
            u' ' + FileManagerTexts::text(FileManagerTexts::Id::openMark, host().fileManagerName());
    if (!entry_.pinned)
        label += QStringLiteral(" (not kept)");
    return label;
}

void DockItemView::refreshGroup() {
    const std::optional<QString> id = entry_.groupID();
    if (!id)
        return;
    // A group that is gone keeps its last name and icons.
    const std::optional<GroupStore::Group> group = host().groupStoreGroup(*id);
    if (!group)
        return;
    name_ = displayable(group->name);
    groupIcons_.clear();
    // QList::first() must not be asked for more than the list holds, hence the minimum. Whether an
    // item exists is checked here on each refresh, as the group lists only paths.
    for (const QString& item :
         group->items.first(std::min<qsizetype>(groupIconCount, group->items.size())))
        groupIcons_.append(host().icon(item, exists(item)));
    setAccessibleName(accessibleLabel());
    setAccessibleDescription(detail());
    update();
}

void DockItemView::setDropTarget(bool on) {
    if (dropTarget_ == on)
        return;
    dropTarget_ = on;
    update();
}

// At scale 0.5 the product 5.25 rounds to 5 and the floor of 8.5 applies. Because of that floor,
// the name's height does not shrink in step with the icon.
QFont DockItemView::nameFont() const {
    // Never below 8.5 points, however far the dock has shrunk.
    return Fonts::system(std::max(8.5, roundHalfAway(10.5 * dockView_.scale())), QFont::Medium);
}

// Rounded up so that the last row of pixels is not cut off. iconRect() and the name's rectangle in
// paintEvent() both use it and so agree on the room for the text.
double DockItemView::lineHeight() const {
    const QFontMetricsF m(nameFont());
    return std::ceil(m.ascent() + m.descent() + m.leading());
}

// The base of the tile's geometry: the group box, drag picture, tag dots, name and open dot are
// all placed from it.
QRectF DockItemView::iconRect() const {
    const double scale = dockView_.scale();
    const double s = roundHalfAway(48 * scale);
    const double x = roundHalfAway((width() - s) / 2);
    double y;
    if (vertical()) {
        y = roundHalfAway(5 * scale);
    } else {
        // Icon and name are centred as one block: the gap, the icon, the line and the spare point
        // of the name's rectangle. At scale 1 with a line of 14 that is 2 + 48 + 14 + 1 = 65, so
        // in a tile 81 high the icon starts at 8.
        const double block = 2 * scale + s + lineHeight() + 1;
        y = roundHalfAway((height() - block) / 2);
    }
    return {x, y, s, s};
}

// Absent until the window has a native handle, because the tile has no real place on the screen
// before that. Callers must bring a fallback, and click() uses an empty rectangle.
std::optional<Rect> DockItemView::screenRect() const {
    if (!window()->windowHandle())
        return std::nullopt;
    return Coordinates::fromQt(QRectF(mapToGlobal(QPoint(0, 0)), size()),
                               dockView_.desktop().primaryBottom());
}

// A group of four reads "4 items: a, b, c…", one of three has no ellipsis, and a single item reads
// "1 item: a".
QString DockItemView::detail() const {
    if (const std::optional<QString> id = entry_.groupID()) {
        const std::optional<GroupStore::Group> group = host().groupStoreGroup(*id);
        if (!group || group->items.isEmpty())
            return QStringLiteral("Empty group - click to add");
        const qsizetype n = group->items.size();
        QStringList names;
        for (const QString& item : group->items.first(std::min<qsizetype>(3, n)))
            names << baseName(item);
        return QString::number(n) + QStringLiteral(" item") +
               (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(": ") +
               names.join(QStringLiteral(", ")) + (n >= 4 ? QStringLiteral("…") : QString());
    }
    if (!entry_.available)
        return QStringLiteral("Not available - is its drive connected?");
    // path() is the folder that holds the item; the item's own name already stands in the bubble's
    // first text.
    QString text = displayable(withTilde(QFileInfo(entry_.path).path(), LocalPath::home()));
    if (!entry_.tags.empty())
        text += QStringLiteral("  ·  ") + Tags::names(tagList(entry_.tags));
    return text;
}

void DockItemView::showNameBubble() {
    const DockViewHost& h = host();
    // The conditions are tested here because refresh(), enterEvent() and followPointer() call this
    // whenever the tile is hovered, even during a drag of a tile or with a menu open.
    if (isSeparator() || !h.isShown() || h.internalDragActive() || h.menuOpen() || isHidden())
        return;
    host().hoverLabelShow(name_, detail(), this, iconRect());
}

void DockItemView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool vert = vertical();
    const QColor label = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    const QRectF b = rect();

    if (isSeparator()) {
        // The line runs across the dock, 16 short of each side: in a vertical dock 80 wide it goes
        // from 16 to 64. Half its thickness, 0.75, is taken off to centre it.
        const QRectF line = vert ? QRectF(16, b.center().y() - 0.75, b.width() - 32, 1.5)
                                 : QRectF(b.center().x() - 0.75, 16, 1.5, b.height() - 32);
        QPainterPath path;
        path.addRoundedRect(line, 0.75, 0.75);
        p.fillPath(path, withAlpha(label, hovering_ ? 0.55 : 0.3));
        return;
    }

    QPainterPath card;
    // The card stays 7 away from the dock's sides but only 1.5 from the tile's ends, so cards of
    // adjoining tiles lie close together.
    card.addRoundedRect(vert ? b.adjusted(7, 1.5, -7, -1.5) : b.adjusted(1.5, 7, -1.5, -7), 11, 11);
    if (entry_.front || entry_.open || entry_.insideOpen) {
        // The strongest state wins: front, then open, then something open inside. Hovering adds
        // 0.1, so an open tile under the pointer is filled at 0.36.
        const double alpha = entry_.front ? 0.42 : entry_.open ? 0.26 : 0.12;
        p.fillPath(card, withAlpha(accent, alpha + (hovering_ ? 0.1 : 0)));
    } else if (hovering_) {
        p.fillPath(card, withAlpha(label, 0.12));
    }
    // The strokes go on top of one another in this order, so the drop mark covers the open outline
    // and the focus ring covers both.
    if (entry_.open)
        p.strokePath(card, QPen(withAlpha(accent, 0.7), 1.5));
    if (dropTarget_)
        p.strokePath(card, QPen(accent, 2.5));
    if (hasFocus())
        paintFocusRing(p, card, accent);

    const QRectF icon = iconRect();
    if (entry_.groupID()) {
        paintGroupBox(p, label);
    } else {
        p.setOpacity(entry_.available ? 1.0 : 0.35);
        icon_.paint(&p, icon.toRect());
        // Without the reset, the tags, the name and the dot of a missing item would be faded as
        // well.
        p.setOpacity(1.0);
    }

    if (!entry_.tags.empty()) {
        const QList<Tag> tags = tagList(entry_.tags);
        const double d = roundHalfAway(11 * dockView_.scale());
        // The row of dots is aligned to the right, ending 3 beyond the icon's side and 1 below its
        // bottom. It is drawn after the icon so that it lies on top.
        TagDots::drawDots(
            p, tags, QPointF(icon.right() - TagDots::dotsWidth(tags, d) + 3, icon.bottom() - d + 1),
            d);
    }

    const double inset = vert ? 9 : 4;
    const QRectF nameRect(inset, icon.bottom() + 2 * dockView_.scale(), b.width() - 2 * inset,
                          lineHeight() + 1);
    p.setFont(nameFont());
    // The tertiary label colour for an item that is not there.
    p.setPen(entry_.available ? label : withAlpha(label, 0.26));
    // Measured with the font just set on the painter, so the cut fits what is drawn. Cutting in
    // the middle keeps both the start of a long name and its extension.
    p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetricsF(p.font()).elidedText(name_, Qt::ElideMiddle, nameRect.width()));

    // Comes last because it changes the painter's pen and brush without restoring them.
    paintOpenDot(p, accent);
}

// Also draws the group's picture for a drag, so it works in the tile's coordinates and leaves any
// shift to the caller's painter.
void DockItemView::paintGroupBox(QPainter& p, const QColor& label) const {
    const QRectF box = iconBox();
    const double w = box.width();
    QPainterPath path;
    path.addRoundedRect(box, 0.24 * w, 0.24 * w);
    p.fillPath(path, withAlpha(label, 0.14));
    p.strokePath(path, QPen(withAlpha(label, 0.18), 0.75));

    const double pad = 0.1 * w;
    // Two cells and three gaps fill the width. A box of 52 has gaps of 5.2 and cells of 18.2, so
    // the second column starts at 28.6 and ends 5.2 before the side.
    const double cell = (w - 3 * pad) / 2;
    if (groupIcons_.isEmpty()) {
        const QPointF c = box.center();
        const double arm = cell / 3;
        // One path, so the crossing is no darker than the arms.
        QPainterPath plus;
        plus.moveTo(c.x() - arm, c.y());
        plus.lineTo(c.x() + arm, c.y());
        plus.moveTo(c.x(), c.y() - arm);
        plus.lineTo(c.x(), c.y() + arm);
        p.strokePath(plus, QPen(withAlpha(label, 0.5), 2, Qt::SolidLine, Qt::RoundCap));
        return;
    }
    for (int i = 0; i < std::min<int>(groupIconCount, int(groupIcons_.size())); ++i) {
        // The remainder gives the column and the quotient the row: icon 1 goes to the upper right,
        // icon 2 to the lower left.
        const QRectF r(box.left() + pad + (i % 2) * (pad + cell),
                       box.top() + pad + double(i / 2) * (pad + cell), cell, cell);
        groupIcons_[i].paint(&p, r.toRect());
    }
}

void DockItemView::paintFocusRing(QPainter& p, const QPainterPath& card,
                                  const QColor& accent) const {
    // The accent with a light line inside it, so that it shows on the plate and on a
    // highlighted card alike.
    p.strokePath(card, QPen(accent, 3));
    // Pulled in by 2, with the radius reduced from the card's 11 to 9, so the light line runs
    // parallel to the card's corners.
    const QRectF inner = card.boundingRect().adjusted(2, 2, -2, -2);
    QPainterPath line;
    line.addRoundedRect(inner, 9, 9);
    p.strokePath(line, QPen(QColor(255, 255, 255, 220), 1));
}

void DockItemView::paintOpenDot(QPainter& p, const QColor& accent) const {
    if (!entry_.open && !entry_.insideOpen)
        return;
    const double d = entry_.open ? 6 : 4;
    const QRectF icon = iconRect();
    // The top-left corner of the dot, so half the diameter is taken off to centre it along the
    // edge. The offset across the edge is the same for both sizes.
    QPointF at;
    // On the side of the tile that faces the screen edge.
    switch (host().edge()) {
    case DockEdge::left:
        at = {4, icon.center().y() - d / 2};
        break;
    case DockEdge::right:
        at = {width() - 9.0, icon.center().y() - d / 2};
        break;
    case DockEdge::bottom:
        at = {width() / 2.0 - d / 2, height() - 7.0};
        break;
    case DockEdge::top:
        at = {width() / 2.0 - d / 2, 2};
        break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(accent, entry_.open ? 1.0 : 0.6));
    p.drawEllipse(QRectF(at, QSizeF(d, d)));
}

void DockItemView::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
    showNameBubble();
}

void DockItemView::leaveEvent(QEvent*) {
    hovering_ = false;
    update();
    host().hoverLabelHide(this);
}

void DockItemView::moveEvent(QMoveEvent*) {
    followPointer();
}

void DockItemView::resizeEvent(QResizeEvent*) {
    followPointer();
}

// Settles the hover state after the tile itself moved or changed size. If it is still under the
// pointer, the label is shown again at the new place; otherwise, or without a screen position,
// hovering ends as in leaveEvent().
void DockItemView::followPointer() {
    if (!hovering_)
        return;
    // The tile that slides under a resting pointer gets its enter event from the next move.
    const std::optional<Rect> r = screenRect();
    if (!isHidden() && r && r->contains(host().pointerLocation())) {
        showNameBubble();
        return;
    }
    hovering_ = false;
    update();
    host().hoverLabelHide(this);
}

// Measures the straight distance, so 3 across and 4 down count as 5. A distance equal to the slop
// is still a click.
bool DockItemView::isDragDistance(QPointF from, QPointF to) {
    return std::hypot(to.x() - from.x(), to.y() - from.y()) > clickSlop;
}

void DockItemView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Passes the press on to the parent widget. downPos_ stays unset, so other buttons start
        // neither a click nor a drag.
        event->ignore();
        return;
    }
    downPos_ = event->position();
    dragging_ = false;
}

void DockItemView::mouseMoveEvent(QMouseEvent* event) {
    // Moves without a press of the left button here are skipped, and so are those delivered while
    // a drag already runs.
    if (!downPos_ || dragging_)
        return;
    if (isDragDistance(*downPos_, event->position()))
        startDrag();
}

void DockItemView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (downPos_ && !dragging_)
        click(event->modifiers());
    downPos_.reset();
}

// The order of the cases matters. Groups come first because their path is no file, and Ctrl is
// tested before availability, so a missing item can still be passed on to be revealed.
void DockItemView::click(Qt::KeyboardModifiers modifiers) {
    if (isSeparator())
        return;
    // Cleared so that a later refresh() does not bring the name bubble back over what the click
    // opens.
    hovering_ = false;
    update();
    DockViewHost& h = host();
    h.hoverLabelHide(nullptr);
    const Rect from = screenRect().value_or(Rect());
    const QString& path = entry_.path;
    if (const std::optional<QString> id = entry_.groupID())
        h.browserToggleGroup(*id, from, false);
    else if (modifiers & Qt::ControlModifier)
        h.fileActionsReveal(path);
    else if (!entry_.available)
        h.beep();
    // Deleted since the dock last looked: a preview or a column of nothing would follow.
    else if (!exists(path)) {
        h.beep();
        h.reload();
    } else if (entry_.isFolder)
        h.browserToggle(path, from);
    else if (isApp(path))
        h.fileActionsOpen(path);
    else
        h.browserTogglePreview(path, from);
}

// Needs downPos_ to be set, as the hot spot is computed from it. The call blocks in exec() until
// the tile is dropped or the drag is cancelled.
void DockItemView::startDrag() {
    dragging_ = true;
    host().browserCloseAll();

    auto* data = new QMimeData;
    // The dock's own format is the only one set, so the drag does not offer the file itself to
    // other programs.
    data->setData(DockView::itemFormat, LocalPath::bytes(entry_.path));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (!isSeparator()) {
        const QPixmap image = dragImage();
        drag->setPixmap(image);
        // The picture covers iconBox(), so the press is taken relative to that corner: a press at
        // (30, 20) with the box at (6, 3) gives (24, 17), and the picture stays where it was under
        // the pointer.
        drag->setHotSpot((*downPos_ - iconBox().topLeft()).toPoint());
        // Without a compositor Qt fills its drag window and should shape it by the picture's
        // alpha, but on X11 that shape does not reach the window: once the drag runs, the
        // window is shaped here through its public mask.
        const QRegion mask(
            QBitmap::fromPixmap(image.mask().scaled(image.deviceIndependentSize().toSize())));
        // Posted before exec() blocks, so it runs in the drag's own event loop. The mask is in
        // logical pixels, scaled back from the picture's device pixels.
        dockView_.clock().post([mask] {
            for (QWindow* w : QGuiApplication::topLevelWindows())
                if (w->isVisible() && w->inherits("QShapedPixmapWindow"))
                    w->setMask(mask);
        });
    }
    // Only a kept tile vanishes when it is let go where nothing takes it.
    if (entry_.pinned)
        drag->setDragCursor(poofCursor(), Qt::IgnoreAction);

    const QPointer<DockItemView> self(this);
    dockView_.tileDragBegan(this);
    // The dock rarely has the keyboard, and Qt's drag takes only the pointer: without this,
    // Escape would go to another window and never cancel the drag.
    grabKeyboard();
    const Qt::DropAction operation = drag->exec(Qt::MoveAction);
    // The dock may have been rebuilt during the drag and this tile deleted with it. No member may
    // be touched then, and the view gets no tileDragEnded() from here.
    if (!self)
        return;
    releaseKeyboard();
    dragging_ = false;
    downPos_.reset();
    unsetCursor();
    // The tile's drag state is cleared before the view is told, because the view may act on the
    // drop at once. The position is converted to the coordinates screenRect() uses.
    dockView_.tileDragEnded(
        this, Coordinates::fromQt(QPointF(QCursor::pos()), dockView_.desktop().primaryBottom()),
        operation);
}

QPixmap DockItemView::dragImage() const {
    // Drawn on a clear ARGB canvas: without a compositor the drag window is shaped by its
    // alpha, so whatever is not icon must be fully transparent.
    const QRectF area = iconBox();
    const double ratio = devicePixelRatioF();
    // The canvas is in device pixels: a box of 52 at a ratio of 2 needs 104. The translation below
    // lets the drawing go on in the tile's coordinates.
    QPixmap image((area.size() * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-area.topLeft());
    if (entry_.groupID())
        paintGroupBox(p, palette().color(QPalette::WindowText));
    else
        icon_.paint(&p, iconRect().toRect());
    return image;
}

// Two points more than the icon on each side, so 48 becomes 52. The group box, the drag picture
// and its hot spot must share this rectangle to line up.
QRectF DockItemView::iconBox() const {
    return iconRect().adjusted(-2, -2, 2, 2);
}

// Builds the menu without running it, and the caller owns it. The actions capture the path and
// rectangle by value and the host by reference, so they don't depend on the tile still being
// there.
std::unique_ptr<QMenu> DockItemView::contextMenu() {
    DockViewHost& h = host();
    h.browserCloseAll();
    const Rect rect = screenRect().value_or(Rect());
    Clock& clock = dockView_.clock();
    const QString path = entry_.path;
    std::unique_ptr<QMenu> menu;
    // Uses `menu` by reference, so a menu must be in place before the first call. The menu is also
    // the context object, which ends each action's connection with it.
    const auto add = [&](const QString& title, std::function<void()> run) {
        menu->addAction(title, menu.get(), std::move(run))->setData(path);
    };

    if (const std::optional<QString> id = entry_.groupID()) {
        menu = std::make_unique<QMenu>();
        add(QStringLiteral("Open Group"),
            [&h, id, rect] { h.browserToggleGroup(*id, rect, false); });
        add(QStringLiteral("Rename Group…"),
            [&h, id, rect] { h.browserToggleGroup(*id, rect, true); });
        add(QStringLiteral("Add Items…"),
            [&h, &clock, id, rect, view = QPointer<DockView>(&dockView_)] {
                h.browserToggleGroup(*id, rect, false);
                // Once the menu has closed and the group panel is up.
                clock.post([view] {
                    if (view)
                        view->controller().browserGroupAddItems();
                });
            });
        menu->addSeparator();
        add(QStringLiteral("Ungroup (items back to the dock)"), [&h, path] { h.ungroup(path); });
        add(QStringLiteral("Add Separator After"), [&h, path] { h.addSeparatorAfter(path); });
        add(QStringLiteral("Remove Group"), [&h, path] { h.removeFromDock(path); });
    } else if (isSeparator()) {
        menu = std::make_unique<QMenu>();
        add(QStringLiteral("Remove Separator"), [&h, path] { h.removeFromDock(path); });
        add(QStringLiteral("Add Separator After"), [&h, path] { h.addSeparatorAfter(path); });
    } else {
        menu = h.fileActionsMenu(path, entry_.isFolder, entry_.pinned, this);
        // The commands that change what the dock keeps are offered only for a kept item; others
        // get the plain file menu.
        if (entry_.pinned) {
            menu->addSeparator();
            add(QStringLiteral("New Group With This"), [&h, &clock, path, rect,
                                                        view = QPointer<DockView>(&dockView_)] {
                // This changes the dock and may delete the tile, so the code after it works from
                // captured values. The old tile's rectangle serves as the fallback if the group's
                // tile is not laid out yet.
                const std::optional<QString> made = h.newGroupWith(path);
                if (!made)
                    return;
                // Once the dock shows the group's tile, its panel opens beside it.
                clock.post([view, g = *made, rect] {
                    if (view)
                        view->controller().browserToggleGroup(
                            g, view->screenRect(QStringLiteral("group:") + g).value_or(rect), true);
                });
            });
            add(QStringLiteral("Add Separator After"), [&h, path] { h.addSeparatorAfter(path); });
            add(QStringLiteral("Remove from Dock"), [&h, path] { h.removeFromDock(path); });
        }
    }

    // The dock keeps its label hidden while the menu is open; the tile may be gone by the
    // time the menu closes, the host is not.
    QObject::connect(menu.get(), &QMenu::aboutToShow, menu.get(), [&h] { h.setMenuOpen(true); });
    QObject::connect(menu.get(), &QMenu::aboutToHide, menu.get(), [&h] { h.setMenuOpen(false); });
    // With the tile as context object, the connection disappears if the tile is deleted before the
    // menu closes.
    connect(menu.get(), &QMenu::aboutToHide, this, [this] {
        hovering_ = false;
        update();
    });
    return menu;
}

void DockItemView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu key and Shift+F10 open it in keyPressEvent, at the tile.
    if (event->reason() == QContextMenuEvent::Keyboard)
        return;
    const std::unique_ptr<QMenu> menu = contextMenu();
    // The local pointer keeps the menu alive while it runs, and nothing of the tile is used after
    // it returns.
    menu->exec(event->globalPos());
}

void DockItemView::press() {
    click(Qt::NoModifier);
}

void DockItemView::showMenu() {
    // A key press has no pointer position of its own, so the menu opens at the middle of the icon.
    const QPoint at = mapToGlobal(iconRect().center().toPoint());
    const std::unique_ptr<QMenu> menu = contextMenu();
    menu->exec(at);
}

void DockItemView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier and would otherwise match neither of the
    // combinations below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        // Ctrl+Return shows the item in the file manager, as a Ctrl-click does.
        click(mods);
    } else if (key == Qt::Key_Space && mods == Qt::NoModifier) {
        click(Qt::NoModifier);
    } else if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        showMenu();
    } else if (!dockView_.tileKey(this, key)) {
        QWidget::keyPressEvent(event);
    }
}

void DockItemView::focusInEvent(QFocusEvent*) {
    dockView_.tileFocused(this);
    // The focus ring is drawn only while hasFocus() is true, so both gaining and losing focus need
    // a repaint.
    update();
}

void DockItemView::focusOutEvent(QFocusEvent*) {
    update();
}
