/*
 * Works out sizes and origins for panels from rectangles alone, without touching a window or
 * keeping state. The placing functions first pick a side, then pass the origin through clamp(), so
 * a panel may end up covering its neighbour rather than leave the screen. Origins are bottom left
 * corners.
 */
#include "panels/BrowserPlacement.h"

#include <algorithm>

namespace BrowserPlacement {

std::optional<ScreenInfo> screenFor(const Rect& rect, const std::vector<ScreenInfo>& screens) {
    // Order decides, not the amount of overlap: a rectangle across two screens gets the earlier
    // one.
    for (const ScreenInfo& s : screens)
        if (s.frame.intersects(rect))
            return s;
    if (screens.empty())
        return std::nullopt;
    return screens.front();
}

Size columnSize(int rows, double rowHeight, const Rect& visible) {
    const double maxHeight = std::min(maxColumnHeight, visible.height() - 16);
    // Ten rows of 24 want 240 + 72 = 312. One row counts as two, 48 + 72 = 120, and is raised to
    // 130. The minimum is applied last, so it wins even on a screen too short for it.
    const double wanted = rowHeight * std::max(rows, 2) + columnChrome;
    return {columnWidth, std::max(minColumnHeight, std::min(wanted, maxHeight))};
}

Point clamp(Point o, Size size, const Rect& v) {
    // The outer max runs last, which is why the left and bottom edges win when the panel is too
    // big. On a frame from 0 to 1000, a width of 300 limits x to 694.
    return {std::max(v.minX() + screenInset, std::min(o.x, v.maxX() - screenInset - size.width)),
            std::max(v.minY() + screenInset, std::min(o.y, v.maxY() - screenInset - size.height))};
}

Point besideDock(Size size, const Rect& a, const Rect& d, DockEdge edge,
                 const std::optional<Rect>& visible) {
    if (!visible)
        return {0, 0};
    Point o;
    // To the left of the dock or below it, the panel's own size is subtracted too, since the
    // origin is its far corner.
    switch (edge) {
    case DockEdge::left:
        o = {d.maxX() + dockGap, a.midY() - size.height / 2};
        break;
    case DockEdge::right:
        o = {d.minX() - dockGap - size.width, a.midY() - size.height / 2};
        break;
    case DockEdge::bottom:
        o = {a.midX() - size.width / 2, d.maxY() + dockGap};
        break;
    case DockEdge::top:
        o = {a.midX() - size.width / 2, d.minY() - dockGap - size.height};
        break;
    }
    return clamp(o, size, *visible);
}

Point besideParent(Size size, const Rect& p, const Rect& rowRect, DockEdge edge, const Rect& v) {
    const double lowest = v.minX() + screenInset;
    const double highest = v.maxX() - screenInset - columnWidth;
    // Both candidates are limited to the screen before they are compared, so the overlap is
    // measured where the column would really land.
    const auto clampX = [&](double x) { return std::max(lowest, std::min(x, highest)); };
    const double right = clampX(p.maxX() + 2);
    const double left = clampX(p.minX() - 2 - columnWidth);
    const auto overlap = [&p](double x) {
        return std::max(0.0, std::min(p.maxX(), x + columnWidth) - std::max(x, p.minX()));
    };
    const bool preferLeft = edge == DockEdge::right;
    const double preferred = preferLeft ? left : right;
    const double other = preferLeft ? right : left;
    // With the dock on the right, a frame from 0 to 1000 and a parent from 100 to 400, left lands
    // at 6 and hides 206 points, right lands at 402 and hides none, so right wins. A tie keeps the
    // preferred side.
    const double x = overlap(preferred) > overlap(other) ? other : preferred;
    // The column's top 40 points (its title row) above the clicked row's top.
    return clamp({x, rowRect.maxY() + 40 - size.height}, size, v);
}

PreviewPlace besideFrame(Size preview, double minWidth, const Rect& f, DockEdge edge,
                         const Rect& v) {
    const double spaceRight = (v.maxX() - screenInset) - (f.maxX() + dockGap);
    const double spaceLeft = (f.minX() - dockGap) - (v.minX() + screenInset);
    double w = preview.width;
    // A dock at the top or bottom favours neither side: right is taken if the preview fits there
    // or if it has at least as much room.
    bool right = edge == DockEdge::left ||
                 (edge != DockEdge::right && (w <= spaceRight || spaceRight >= spaceLeft));
    const double chosen = right ? spaceRight : spaceLeft;
    const double other = right ? spaceLeft : spaceRight;
    // Switches only when the other side is really wider. A preview of 400 with 200 on the chosen
    // side and 300 on the other switches, then shrinks to 300.
    if (chosen < w && chosen < other)
        right = !right;
    const double space = right ? spaceRight : spaceLeft;
    if (w > space)
        w = std::max(minWidth, space);
    const Size size{w, preview.height};
    // Above a bottom dock the lower edges line up, otherwise the upper ones.
    const Point o{right ? f.maxX() + dockGap : f.minX() - dockGap - w,
                  edge == DockEdge::bottom ? f.minY() : f.maxY() - preview.height};
    return {clamp(o, size, v), w};
}

} // namespace BrowserPlacement
