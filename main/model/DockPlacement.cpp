/*
 * Computes the dock's rectangle from an edge, a fraction along it and a fitted length, and turns a
 * pointer position back into such a fraction. The y axis points up, so the top edge lies at maxY.
 * A change to the centring in frame needs its counterpart in along.
 */
#include "model/DockPlacement.h"

#include <algorithm>

namespace DockPlacement {

double thickness(double size) {
    // Size 0.625 gives 57.5, rounded to 58.
    return roundHalfAway(92 * size);
}

Rect frame(const Rect& v, DockEdge edge, double along, std::optional<double> anchorStart, double t,
           const std::function<double(double)>& fit) {
    Rect r;
    if (DockEdges::vertical(edge)) {
        const double len = fit(v.height() - fitMargin);
        const double x = edge == DockEdge::right ? v.maxX() - t - edgeGap : v.minX() + edgeGap;
        // The anchor is the top end, so the length is subtracted to reach the lower y.
        double y = anchorStart ? *anchorStart - len : v.minY() + v.height() * along - len / 2;
        // With v from 0 to 800, len 300 and along 1, y is 650 and is held to 492. The outer max
        // lets the low margin win when the dock is too long.
        y = std::max(v.minY() + endMargin, std::min(v.maxY() - endMargin - len, y));
        r = Rect(x, y, t, len);
    } else {
        const double len = fit(v.width() - fitMargin);
        const double y = edge == DockEdge::top ? v.maxY() - t - edgeGap : v.minY() + edgeGap;
        double x = anchorStart ? *anchorStart : v.minX() + v.width() * along - len / 2;
        x = std::max(v.minX() + endMargin, std::min(v.maxX() - endMargin - len, x));
        r = Rect(x, y, len, t);
    }
    return r.integral();
}

DockEdge nearestEdge(Point p, const Rect& rect) {
    // Same order as allCases, which is indexed with the result; on a tie the earlier edge wins.
    const double distances[] = {p.x - rect.minX(), p.y - rect.minY(), rect.maxX() - p.x,
                                rect.maxY() - p.y};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (distances[i] < distances[best])
            best = i;
    return DockEdges::allCases[best];
}

double along(Point p, DockEdge edge, const Rect& rect, double length, double grip) {
    // The grip is at the low-y end of a vertical dock and the right end of a horizontal one; half
    // a grip leads to that end, half the length back to the middle.
    double a = DockEdges::vertical(edge)
                   ? (p.y - grip / 2 + length / 2 - rect.minY()) / rect.height()
                   : (p.x + grip / 2 - length / 2 - rect.minX()) / rect.width();
    a = std::min(a, 1.0);
    // A NaN from 0 / 0 on an empty rect fails this test and becomes 0.
    return a >= 0 ? a : 0;
}

} // namespace DockPlacement
