/*
 * Measures, places and paints a floating label of two lines. show() converts the owner's rectangle
 * to global coordinates with y up, lets placement() choose the frame, and converts that back for
 * Qt; paintEvent() then draws the stored name_ and detail_. Measuring and painting use the same
 * fonts, paddings and rounding, so a change to one needs the same change in the other. owner_
 * records which widget the label currently belongs to.
 */
#include "dock/HoverLabel.h"

#include "panels/BrowserPlacement.h"
#include "platform/DarkSurface.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {
// The widest a line of text may be: 460 - 2 * 12 = 436 points. Longer text is shortened when
// painted.
constexpr double textWidth = HoverLabel::maxWidth - 2 * HoverLabel::padX;

QFont nameFont() {
    return Fonts::system(13, QFont::DemiBold);
}
QFont detailFont() {
    return Fonts::system(10.5);
}

} // namespace

HoverLabel::HoverLabel(const Desktop& desktop)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      desktop_(desktop) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Tenvo Dock Label"));
}

Size HoverLabel::sizeFor(const QString& name, const QString& detail) {
    const QFontMetricsF nm(nameFont()), dm(detailFont());
    // The wider line sets the width. Lines of 100 and 150 points give a label of 150 + 24 = 174.
    const double t =
        std::min(textWidth, std::max(nm.horizontalAdvance(name), dm.horizontalAdvance(detail)));
    return {std::ceil(t + 2 * padX),
            std::ceil(std::ceil(dm.height()) + 2 * padY + std::ceil(nm.height()) + 1)};
}

Rect HoverLabel::placement(DockEdge edge, const Rect& r, const Rect& dock, Size size,
                           const std::optional<Rect>& v) {
    const double w = size.width, h = size.height;
    double x = 0, y = 0;
    // With y up, maxY() is the dock's upper side: at the bottom edge the label starts 10 points
    // above it, while at the top edge the label's upper side lies 10 points below minY().
    switch (edge) {
    case DockEdge::left:
        x = dock.maxX() + 10;
        y = r.midY() - h / 2;
        break;
    case DockEdge::right:
        x = dock.minX() - 10 - w;
        y = r.midY() - h / 2;
        break;
    case DockEdge::bottom:
        x = r.midX() - w / 2;
        y = dock.maxY() + 10;
        break;
    case DockEdge::top:
        x = r.midX() - w / 2;
        y = dock.minY() - 10 - h;
        break;
    }
    if (v) {
        // On a visible frame from 0 to 1000, a label 200 wide that wants x = 900 gets 796. The
        // lower bound is applied last, so a label too large for the frame keeps its left and
        // bottom margins and runs over on the other sides.
        x = std::max(v->minX() + 4, std::min(v->maxX() - 4 - w, x));
        y = std::max(v->minY() + 4, std::min(v->maxY() - 4 - h, y));
    }
    return Rect(x, y, w, h).integral();
}

void HoverLabel::show(const QString& name, const QString& detail, const QWidget* owner,
                      const QRectF& iconRect, const Rect& dockFrame, DockEdge edge) {
    // An owner whose window has no native window yet has no place on screen to point from; a label
    // already showing stays as it is.
    if (!owner || !owner->window() || !owner->window()->windowHandle())
        return;
    owner_ = owner;
    name_ = name;
    detail_ = detail;
    const double bottom = desktop_.primaryBottom();
    const QRectF global(owner->mapToGlobal(iconRect.topLeft()), iconRect.size());
    const Rect r = Coordinates::fromQt(global, bottom);
    std::optional<Rect> visible;
    // When no screen is found for the dock's frame, the label is placed without being kept inside
    // anything.
    if (const auto screen = BrowserPlacement::screenFor(dockFrame, desktop_.screens()))
        visible = screen->visibleFrame;
    const Rect frame = placement(edge, r, dockFrame, sizeFor(name, detail), visible);
    setGeometry(Coordinates::toQt(frame, bottom).toRect());
    if (!DarkSurface::compositing())
        setMask(QRegion(rect(), QRegion::Rectangle));
    QWidget::show();
    raise();
    update();
}

void HoverLabel::hide(const QWidget* owner) {
    // A late leave from one tile must not take away the label that another tile has claimed since.
    if (owner && owner != owner_)
        return;
    owner_ = nullptr;
    QWidget::hide();
}

void HoverLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The same dark surface as the dock it points from.
    DarkSurface::paint(p, QRectF(rect()), 8, 0.94);
    const QFontMetricsF nm(nameFont()), dm(detailFont());
    const double t = width() - 2 * padX;
    const double detailH = std::ceil(dm.height()), nameH = std::ceil(nm.height());
    // Top-left coordinates: the name line on top, the detail below it.
    const QColor text(255, 255, 255);
    QColor secondary = text;
    secondary.setAlphaF(0.6);
    p.setFont(nameFont());
    p.setPen(text);
    // Eliding in the middle keeps the start and the end of a long name readable.
    p.drawText(QRectF(padX, padY, t, nameH), Qt::AlignLeft | Qt::AlignVCenter,
               nm.elidedText(name_, Qt::ElideMiddle, t));
    p.setFont(detailFont());
    p.setPen(secondary);
    p.drawText(QRectF(padX, padY + nameH + 1, t, detailH), Qt::AlignLeft | Qt::AlignVCenter,
               dm.elidedText(detail_, Qt::ElideMiddle, t));
}
