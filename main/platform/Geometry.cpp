/*
 * Rectangle arithmetic in a space where y points up, and the flip between it and Qt's, where y
 * points down.
 */
#include "platform/Geometry.h"

#include <algorithm>
#include <cmath>

Rect Rect::integral() const {
    if (isEmpty())
        return {};
    const double x0 = std::floor(minX()), y0 = std::floor(minY());
    // An x range from 0.5 to 1.5 becomes 0 to 2: the width is taken from the rounded sides, so the
    // result covers the original.
    return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
}

// Negative values enlarge the rectangle; too large an inset leaves a negative size, which isEmpty
// reports.
Rect Rect::insetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
}

Rect Rect::united(const Rect& other) const {
    // An empty rectangle adds nothing, not even its origin.
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    const double x0 = std::min(minX(), other.minX()), y0 = std::min(minY(), other.minY());
    return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
}

bool Rect::contains(Point p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::intersects(const Rect& o) const {
    // The comparisons are strict, so rectangles that only share an edge do not intersect.
    return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() &&
           minY() < o.maxY() && o.minY() < maxY();
}

double roundHalfAway(double v) {
    return std::round(v);
}

namespace Coordinates {
Point fromQt(QPointF p, double primaryBottom) {
    // With primaryBottom 1080, y 1000 becomes 80; the same subtraction leads back.
    return {p.x(), primaryBottom - p.y()};
}
QPointF toQt(Point p, double primaryBottom) {
    return {p.x, primaryBottom - p.y};
}
Rect fromQt(const QRectF& r, double primaryBottom) {
    // The origin moves from the top edge to the bottom one: top 1000 and height 50 give 1080 -
    // 1050 = 30.
    return {r.x(), primaryBottom - (r.y() + r.height()), r.width(), r.height()};
}
QRectF toQt(const Rect& r, double primaryBottom) {
    return {r.minX(), primaryBottom - (r.minY() + r.height()), r.width(), r.height()};
}
} // namespace Coordinates
