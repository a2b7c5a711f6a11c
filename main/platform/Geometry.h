#pragma once

#include <QPointF>
#include <QRectF>

// Points in the desktop's global space: origin at the bottom left of the primary screen,
// y up. Only the platform layer converts to and from Qt's top-left space.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Origin rounded down, far sides rounded up.
    Rect integral() const;
    Rect insetBy(double dx, double dy) const;
    Rect united(const Rect& other) const;
    // Half-open on the far sides, like the window system's mouse-in-rect test.
    bool contains(Point p) const;
    bool intersects(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

// Rounds halves away from zero.
double roundHalfAway(double v);

// Conversion between the global space and Qt's, given the bottom edge of the primary
// screen in Qt coordinates (its top + height).
namespace Coordinates {
Point fromQt(QPointF p, double primaryBottom);
QPointF toQt(Point p, double primaryBottom);
Rect fromQt(const QRectF& r, double primaryBottom);
QRectF toQt(const Rect& r, double primaryBottom);
} // namespace Coordinates
