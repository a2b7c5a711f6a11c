/*
 * Draws the dock's handle and passes what the user does with it on to the dock's host: hovering
 * asks for the label, a left press starts a move, and a right-click opens the options menu. The
 * only state kept here is hovering_; whether the dock is shown, moving or has a menu open is asked
 * of the host when needed.
 */
#include "dock/GripView.h"

#include "dock/DockView.h"
#include "dock/DockViewHost.h"
#include "platform/Desktop.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

GripView::GripView(DockView& dockView) : QWidget(&dockView), dockView_(dockView) {
    // The role first: setting the name already makes the widget's accessible interface.
    setProperty("accessibleRole", int(QAccessible::Separator));
    setAccessibleName(labelName);
    setAccessibleDescription(labelDetail);
}

DockViewHost& GripView::host() const {
    return dockView_.controller();
}

// The bar is centred in the widget. A grip 40 wide and 20 high on a vertical dock has its centre
// at (20, 10), so the bar starts at (6, 8).
QRectF GripView::bar() const {
    const QPointF c = QRectF(rect()).center();
    // Across the dock: a horizontal strip on a vertical dock, and the other way round.
    return DockEdges::vertical(host().edge()) ? QRectF(c.x() - 14, c.y() - 2, 28, 4)
                                              : QRectF(c.x() - 2, c.y() - 14, 4, 28);
}

double GripView::barAlpha() const {
    return hovering_ || host().movingDock() ? 0.6 : 0.25;
}

void GripView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(float(barAlpha()));
    QPainterPath path;
    path.addRoundedRect(bar(), 2, 2);
    p.fillPath(path, color);
}

void GripView::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
    DockViewHost& h = host();
    if (h.isShown() && !h.movingDock() && !h.menuOpen())
        h.hoverLabelShow(labelName, labelDetail, this, QRectF(rect()));
}

void GripView::leaveEvent(QEvent*) {
    hovering_ = false;
    update();
    host().hoverLabelHide(this);
}

void GripView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    host().hoverLabelHide(nullptr);
    host().trackMove(
        Coordinates::fromQt(event->globalPosition(), dockView_.desktop().primaryBottom()));
    // The bar's alpha depends on the host's move state as well as on hovering, so it is drawn anew
    // after the press.
    update();
}

void GripView::showMenu() {
    // The menu is owned here and exec() returns only when it closes, so it lives as long as it is
    // open. A null menu shows nothing.
    if (const std::unique_ptr<QMenu> menu = host().optionsMenu())
        menu->exec(mapToGlobal(rect().center()));
}

void GripView::contextMenuEvent(QContextMenuEvent* event) {
    if (const std::unique_ptr<QMenu> menu = host().optionsMenu())
        menu->exec(event->globalPos());
}
