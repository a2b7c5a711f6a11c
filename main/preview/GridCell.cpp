/*
 * Draws one file as a picture with tag dots and a shortened name, and turns mouse input into a
 * pick, an open or a drag. A left press stores its point in `down_`, and a release picks only
 * while that point is still set. Starting a drag or a double click clears it, so the release that
 * follows does not pick. The request for the thumbnail is held until an image arrives, another
 * request replaces it or the cell is destroyed.
 */
#include "preview/GridCell.h"

#include "model/Paths.h"
#include "preview/FileDragView.h"
#include "preview/GridLayout.h"
#include "tags/TagDots.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

GridCell::GridCell(const QString& path, const QImage& icon, QList<Tag> tags, QWidget* parent)
    : QWidget(parent), path_(path), tags_(std::move(tags)), image_(icon) {
    setToolTip(displayable(path));
    setProperty("accessibleRole", int(QAccessible::Button));
    setAccessibleName(displayable(path.section(u'/', -1)));
    setAttribute(Qt::WA_Hover);
}

GridCell::~GridCell() {
    cancelRequest();
}

void GridCell::setImage(const QImage& image) {
    // The request has delivered, so it is dropped rather than cancelled. A null image means no
    // thumbnail came, and the current picture stays.
    request_.reset();
    if (image.isNull())
        return;
    image_ = image;
    update();
}

void GridCell::setRequest(WorkRef request) {
    cancelRequest();
    request_ = std::move(request);
}

void GridCell::cancelRequest() {
    cancelWork(request_);
}

void GridCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (hovering_) {
        QPainterPath hover;
        hover.addRoundedRect(QRectF(rect()).adjusted(3, 2, -3, -2), 10, 10);
        QColor c = palette().color(QPalette::WindowText);
        c.setAlphaF(0.1);
        p.fillPath(hover, c);
    }
    // The picture's own rectangle, not the cell's, also places the tag dots, so they follow its
    // bottom-right corner.
    const Rect box = GridLayout::picture(
        {image_.deviceIndependentSize().width(), image_.deviceIndependentSize().height()},
        {double(width()), double(height())});
    const QRectF target(box.minX(), box.minY(), box.width(), box.height());
    p.drawImage(target, image_);
    if (!tags_.isEmpty())
        TagDots::drawDots(
            p, tags_,
            QPointF(target.right() - TagDots::dotsWidth(tags_, 11) - 2, target.bottom() - 13), 11);
    QFont f = font();
    f.setPointSizeF(11);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    // A full line's height, so that underscores and descenders stay in.
    const int line = p.fontMetrics().height();
    // The name ends 10 above the bottom edge: in a cell 150 high with a line of 14 it runs from
    // 126 to 140.
    const QRect nameRect(6, height() - 10 - line, width() - 12, line);
    p.drawText(nameRect, Qt::AlignCenter,
               p.fontMetrics().elidedText(displayable(path_.section(u'/', -1)), Qt::ElideMiddle,
                                          nameRect.width()));
}

void GridCell::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
}

void GridCell::leaveEvent(QEvent*) {
    hovering_ = false;
    update();
}

void GridCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        down_ = event->position().toPoint();
}

void GridCell::mouseMoveEvent(QMouseEvent* event) {
    if (!down_)
        return;
    const QPointF moved = event->position() - QPointF(*down_);
    // A move of (3, 4) is exactly 5 long and still counts as a click; (4, 4) starts a drag.
    if (std::hypot(moved.x(), moved.y()) <= 5)
        return;
    // Cleared before the drag, which runs its own event loop until the drop.
    down_.reset();
    FileDragView::drag(this, {path_},
                       image_.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void GridCell::mouseReleaseEvent(QMouseEvent*) {
    if (!down_)
        return;
    down_.reset();
    if (onPick)
        onPick(path_);
}

void GridCell::press() {
    if (onPick)
        onPick(path_);
}

void GridCell::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends this in place of the second press; the first click has already picked the file.
    down_.reset();
    if (onOpen)
        onOpen(path_);
}
