/*
 * Turns a mouse drag into panel frames: a press records the pointer and the frame, each move
 * applies the whole distance since then, and a release ends the drag and tells the owner.
 */
#include "panels/ResizeGrip.h"

#include "panels/FloatingPanel.h"
#include "panels/GripResize.h"
#include "platform/Desktop.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

ResizeGrip::ResizeGrip(FloatingPanel* panel, bool left)
    : QWidget(panel), panel_(panel), left_(left) {
    setToolTip(QStringLiteral("Drag to resize"));
    setCursor(left ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
}

Point ResizeGrip::pointer() const {
    // Read from the global cursor, because the grip moves along with the panel and positions local
    // to it would shift during the drag.
    return Coordinates::fromQt(QCursor::pos(), panel_->desktop().primaryBottom());
}

void ResizeGrip::mousePressEvent(QMouseEvent*) {
    if (panel_)
        start_ = Start{pointer(), panel_->frame()};
}

void ResizeGrip::mouseMoveEvent(QMouseEvent*) {
    // The guarded pointer turns null when the panel is destroyed.
    if (!panel_ || !start_)
        return;
    const Point m = pointer();
    panel_->setFrame(gripResize(start_->frame, m.x - start_->mouse.x, m.y - start_->mouse.y,
                                panel_->minSize(), panel_->screenVisibleFrame(), left_));
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent*) {
    // Cleared before the callback, which also runs after a click without movement.
    start_.reset();
    if (onDone)
        onDone();
}

void ResizeGrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor c = palette().color(QPalette::PlaceholderText);
    c.setAlphaF(0.6);
    p.setPen(QPen(c, 1));
    // Three strokes across the corner; y grows downwards here.
    const double b = height(), x = width();
    // For d = 6 the left grip's stroke runs from (2, b - 6) to (6, b - 2).
    for (const double d : {6.0, 10.0, 14.0}) {
        if (left_)
            p.drawLine(QPointF(2, b - d), QPointF(d, b - 2));
        else
            p.drawLine(QPointF(x - d, b - 2), QPointF(x - 2, b - d));
    }
}
