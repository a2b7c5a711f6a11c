/*
 * Draws one cell of a group's grid and turns mouse input into a click, a drag or a menu. The
 * item's icon, name, tags and availability are read once in the constructor; painting uses these
 * stored values. `down_` carries the gesture: a left press sets it, and either moving far enough
 * or releasing clears it, so one press ends as a drag or a click but not both. Clicks and menus go
 * to the owning panel.
 */
#include "browser/GroupCell.h"

#include "browser/GroupPanel.h"
#include "groups/GroupGeometry.h"
#include "model/Paths.h"
#include "panels/FloatingPanel.h"
#include "platform/Desktop.h"
#include "platform/Workspace.h"
#include "tags/TagDots.h"
#include "tags/Tags.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace {

// Works on its own copy, so the palette colour passed in stays as it was.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

GroupCell::GroupCell(GroupPanel& owner, std::optional<QString> path, QWidget* parent)
    : QWidget(parent), owner_(owner), path_(std::move(path)) {
    resize(int(GroupGeometry::cellW), int(GroupGeometry::cellH));
    if (path_) {
        // Checked only here: a file that disappears later keeps its normal look until a new cell
        // is made for it.
        available_ = exists(*path_);
        icon_ = owner_.workspace().icon(*path_, available_);
        name_ = displayable(owner_.workspace().displayName(*path_));
        // Drops the four characters of the bundle suffix from the label; the tooltip still shows
        // the whole path.
        if (name_.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive))
            name_.chop(4);
        tags_ = owner_.tags().read(*path_);
        setToolTip(displayable(*path_));
        setAccessibleName(name_);
    } else {
        name_ = QStringLiteral("Add");
        setToolTip(QStringLiteral("Add apps, folders or files"));
        setAccessibleName(QStringLiteral("Add to group"));
    }
}

GroupCell::~GroupCell() = default;

void GroupCell::setFlashing(bool on) {
    flashing_ = on;
    update();
}

Rect GroupCell::screenRect() const {
    // A hidden window has no meaningful place on screen, hence the empty rectangle.
    if (!window() || !window()->isVisible())
        return {};
    const QRect global(mapToGlobal(QPoint(0, 0)), size());
    return Coordinates::fromQt(QRectF(global), owner_.panel().desktop().primaryBottom());
}

// Centred across the cell, 8 pixels below its top; the name and the tag dots are placed from this
// rectangle.
QRectF GroupCell::iconRect() const {
    return {(width() - iconSide) / 2, 8, iconSide, iconSide};
}

void GroupCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor label = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    const QRectF bounds = rect();
    if (hovering_) {
        QPainterPath hover;
        hover.addRoundedRect(bounds.adjusted(4, 2, -4, -2), 12, 12);
        p.fillPath(hover, withAlpha(label, 0.1));
    }
    if (flashing_) {
        QPainterPath flash;
        flash.addRoundedRect(bounds.adjusted(5, 3, -5, -3), 12, 12);
        p.fillPath(flash, withAlpha(accent, 0.2));
        p.strokePath(flash, QPen(accent, 2));
    }
    const QRectF icon = iconRect();
    if (path_) {
        // An item that cannot be found is dimmed. The opacity is put back at once, since it would
        // otherwise fade the name and dots too.
        p.setOpacity(available_ ? 1.0 : 0.35);
        icon_.paint(&p, icon.toRect());
        p.setOpacity(1.0);
    } else {
        paintAddCell(p, label);
    }
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(label);
    const QRectF text(4, icon.bottom() + 5, width() - 8, 16);
    // Eliding in the middle keeps both the start and the end of a long name readable.
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetrics(f).elidedText(name_, Qt::ElideMiddle, int(text.width())));
    // The row of dots ends 3 pixels beyond the icon's right edge and grows to the left with more
    // tags.
    if (!tags_.isEmpty())
        TagDots::drawDots(
            p, tags_,
            QPointF(icon.right() - TagDots::dotsWidth(tags_, dotDiameter) + 3, icon.bottom() - 10),
            dotDiameter);
}

void GroupCell::paintAddCell(QPainter& p, const QColor& label) const {
    const QRectF box = iconRect().adjusted(2, 2, -2, -2);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 14, 14);
    p.fillPath(rounded, withAlpha(label, hovering_ ? 0.16 : 0.08));
    QPen dashed(withAlpha(label, 0.35), 1.5);
    // The pattern is in units of the pen's width: 4 on, 3 off.
    dashed.setDashPattern({4 / 1.5, 3 / 1.5});
    p.strokePath(rounded, dashed);
    const QPointF c = box.center();
    p.setPen(QPen(withAlpha(label, 0.7), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Two strokes of 20 pixels cross at the centre of the box to form the plus sign.
    p.drawLine(QPointF(c.x() - 10, c.y()), QPointF(c.x() + 10, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - 10), QPointF(c.x(), c.y() + 10));
}

void GroupCell::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
}

void GroupCell::leaveEvent(QEvent*) {
    hovering_ = false;
    update();
}

void GroupCell::mousePressEvent(QMouseEvent* event) {
    // Other buttons leave `down_` unset, so they start neither a click nor a drag.
    if (event->button() == Qt::LeftButton)
        down_ = event->position().toPoint();
}

void GroupCell::mouseMoveEvent(QMouseEvent* event) {
    if (!path_ || !down_)
        return;
    // The distance is the sum of both axes: 3 across and 3 down make 6 and start a drag, 5
    // straight across does not yet.
    if ((event->position().toPoint() - *down_).manhattanLength() > dragDistance) {
        // Cleared before the drag, which runs until the drop; a release arriving afterwards is
        // then not taken for a click.
        down_.reset();
        startDrag();
    }
}

// Needs a path, which mouseMoveEvent has checked.
void GroupCell::startDrag() {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(*path_)});
    QDrag drag(this);
    // The drag takes ownership of the data.
    drag.setMimeData(data);
    drag.setPixmap(icon_.pixmap(int(iconSide), int(iconSide)));
    // Holds the picture by its middle, under the pointer.
    drag.setHotSpot(QPoint(int(iconSide / 2), int(iconSide / 2)));
    // The item stays in the group: a copy wherever it goes.
    drag.exec(Qt::CopyAction, Qt::CopyAction);
}

void GroupCell::mouseReleaseEvent(QMouseEvent* event) {
    if (!down_)
        return;
    down_.reset();
    // Ctrl with a click shows the item in the file manager. The "Add" cell has nothing to show, so
    // it treats this as a plain click.
    if (path_ && event->modifiers().testFlag(Qt::ControlModifier))
        owner_.workspace().reveal({*path_});
    else
        owner_.clicked(*this);
}

void GroupCell::contextMenuEvent(QContextMenuEvent* event) {
    // Without a menu for this cell nothing happens; otherwise the menu is kept alive here until
    // runMenu returns.
    if (std::unique_ptr<QMenu> menu = owner_.menuFor(*this))
        owner_.runMenu(*menu, event->globalPos());
}
