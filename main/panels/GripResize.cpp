/*
 * Computes the frame from the one at the start of the drag and the total movement since, not from
 * the last step.
 */
#include "panels/GripResize.h"

#include <algorithm>
#include <limits>

Rect gripResize(const Rect& f, double dx, double dy, Size min, const std::optional<Rect>& visible,
                bool leftGrip) {
    const double inf = std::numeric_limits<double>::infinity();
    const double vMinX = visible ? visible->minX() : -inf;
    const double vMinY = visible ? visible->minY() : -inf;
    const double vMaxX = visible ? visible->maxX() : inf;
    // Dragging down makes dy negative: a height of 300 with dy -50 becomes 350. The outer max lets
    // the minimum win.
    const double h = std::max(min.height, std::min(f.height() - dy, f.maxY() - vMinY));
    if (leftGrip) {
        const double w = std::max(min.width, std::min(f.width() - dx, f.maxX() - vMinX));
        return Rect(f.maxX() - w, f.maxY() - h, w, h);
    }
    const double w = std::max(min.width, std::min(f.width() + dx, vMaxX - f.minX()));
    return Rect(f.minX(), f.maxY() - h, w, h);
}
