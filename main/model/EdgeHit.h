#pragma once

#include "model/DockEdge.h"
#include "platform/Geometry.h"

#include <optional>
#include <vector>

// The pointer resting at the dock's edge of a screen: an outer edge of the desktop, or a
// seam where that screen continues into another.
struct EdgeHit {
    static constexpr double outerBand = 2;
    static constexpr double seamBand = 5;
    static constexpr double overshoot = 3;

    Rect screen;
    bool seam = false;

    bool operator==(const EdgeHit&) const = default;

    // `screens` are all screen frames in the window system's order; the first hit wins.
    static std::optional<EdgeHit> find(Point p, const std::vector<Rect>& screens, DockEdge edge);
    // Where `find` hits, as rectangles along the edge of each screen: `outerBand` deep at an
    // outer edge, from `overshoot` beyond a seam to `seamBand` inside it.
    static std::vector<Rect> bands(const std::vector<Rect>& screens, DockEdge edge);
};
