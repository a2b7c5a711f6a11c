#pragma once

#include "model/DockEdge.h"
#include "platform/Geometry.h"

#include <functional>
#include <optional>

// The pure geometry of the dock on a screen edge.
namespace DockPlacement {

inline constexpr double edgeGap = 4;
inline constexpr double slide = 36;
inline constexpr double endMargin = 8;
inline constexpr double fitMargin = 16;

// 92 points at size 1, rounded with halves away from zero.
double thickness(double size);

// The dock's frame on a visible frame. `fit` gives the dock's length for a maximal length
// (the dock view's fit); `anchorStart` pins the dock's top end (vertical edges) or left end
// (horizontal edges) while files are dragged over it.
Rect frame(const Rect& visible, DockEdge edge, double along, std::optional<double> anchorStart,
           double thickness, const std::function<double(double)>& fit);

DockEdge nearestEdge(Point p, const Rect& rect);

// Inverse of the frame formula for a pointer held over the middle of the grip.
double along(Point p, DockEdge edge, const Rect& rect, double length, double grip);

} // namespace DockPlacement
