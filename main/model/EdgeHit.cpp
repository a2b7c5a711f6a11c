#include "model/EdgeHit.h"

#include <cmath>

namespace {

struct Side {
    double inward; // distance of the point inside the side
    double along;  // the point's coordinate along the side
    double lo, hi; // the side's extent
};

Side sideOf(const Rect& s, Point p, DockEdge edge) {
    switch (edge) {
    case DockEdge::left:
        return {p.x - s.minX(), p.y, s.minY(), s.maxY()};
    case DockEdge::right:
        return {s.maxX() - p.x, p.y, s.minY(), s.maxY()};
    case DockEdge::bottom:
        return {p.y - s.minY(), p.x, s.minX(), s.maxX()};
    case DockEdge::top:
        return {s.maxY() - p.y, p.x, s.minX(), s.maxX()};
    }
    return {};
}

// Whether n's facing side touches s's side at the edge, and n spans the along-coordinate c.
bool isNeighbour(const Rect& s, const Rect& n, DockEdge edge, double c) {
    switch (edge) {
    case DockEdge::left:
        return std::abs(n.maxX() - s.minX()) < 2 && n.minY() <= c && c <= n.maxY();
    case DockEdge::right:
        return std::abs(n.minX() - s.maxX()) < 2 && n.minY() <= c && c <= n.maxY();
    case DockEdge::bottom:
        return std::abs(n.maxY() - s.minY()) < 2 && n.minX() <= c && c <= n.maxX();
    case DockEdge::top:
        return std::abs(n.minY() - s.maxY()) < 2 && n.minX() <= c && c <= n.maxX();
    }
    return false;
}

} // namespace

std::optional<EdgeHit> EdgeHit::find(Point p, const std::vector<Rect>& screens, DockEdge edge) {
    for (const Rect& s : screens) {
        const Side side = sideOf(s, p, edge);
        if (side.along < side.lo || side.along > side.hi)
            continue;
        bool seam = false;
        for (const Rect& n : screens)
            if (!(n == s) && isNeighbour(s, n, edge, side.along)) {
                seam = true;
                break;
            }
        const double d = side.inward;
        if (seam ? (d > -overshoot && d <= seamBand) : (d >= -0.5 && d <= outerBand))
            return EdgeHit{s, seam};
    }
    return std::nullopt;
}
