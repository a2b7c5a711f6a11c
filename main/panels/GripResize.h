#pragma once

#include "platform/Geometry.h"

#include <optional>

// A panel's frame while a corner grip is dragged: the top edge stays, the bottom edge and the
// grip's side follow the pointer's movement (dx, dy, y up) but stay inside the visible frame
// (none: no limit); the minimum size wins over that limit.
Rect gripResize(const Rect& start, double dx, double dy, Size min,
                const std::optional<Rect>& visible, bool leftGrip);
