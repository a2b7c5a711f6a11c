#include "model/EdgeHit.h"

#include <algorithm>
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

// The extent of n's side along the edge.
std::pair<double, double> alongExtent(const Rect& n, DockEdge edge) {
    if (edge == DockEdge::left || edge == DockEdge::right)
        return {n.minY(), n.maxY()};
    return {n.minX(), n.maxX()};
}

// The part of s's side from `from` to `to` along it, from `near` to `far` inside it.
Rect band(const Rect& s, DockEdge edge, double from, double to, double near, double far) {
    switch (edge) {
    case DockEdge::left:
        return {s.minX() + near, from, far - near, to - from};
    case DockEdge::right:
        return {s.maxX() - far, from, far - near, to - from};
    case DockEdge::bottom:
        return {from, s.minY() + near, to - from, far - near};
    case DockEdge::top:
        return {from, s.maxY() - far, to - from, far - near};
    }
    return {};
}

} // namespace

std::vector<Rect> EdgeHit::bands(const std::vector<Rect>& screens, DockEdge edge) {
    std::vector<Rect> out;
    for (const Rect& s : screens) {
        const auto [lo, hi] = alongExtent(s, edge);
        // The stretches of the side where a neighbour continues the screen, in order.
        std::vector<std::pair<double, double>> seams;
        for (const Rect& n : screens) {
            const auto [nlo, nhi] = alongExtent(n, edge);
            const double from = std::max(lo, nlo), to = std::min(hi, nhi);
            if (!(n == s) && from < to && isNeighbour(s, n, edge, (from + to) / 2))
                seams.push_back({from, to});
        }
        std::sort(seams.begin(), seams.end());
        double at = lo;
        for (const auto& [from, to] : seams) {
            if (from > at)
                out.push_back(band(s, edge, at, from, 0, outerBand));
            out.push_back(band(s, edge, std::max(at, from), to, -overshoot, seamBand));
            at = std::max(at, to);
        }
        if (at < hi)
            out.push_back(band(s, edge, at, hi, 0, outerBand));
    }
    return out;
}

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
