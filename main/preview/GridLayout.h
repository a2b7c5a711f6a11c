#pragma once

#include "platform/Geometry.h"

// How the preview grid places its cells: as many columns of at least cellW as fit, sharing
// the width equally, rows of cellH, top to bottom (y down).
namespace GridLayout {
inline constexpr double cellW = 168;
inline constexpr double cellH = 150;
// The most cells shown.
inline constexpr int maxItems = 200;

int columns(double width);
// Cell number `i` (from 0), in the grid's own coordinates.
Rect cell(int i, double width);
// The grid's height for `count` cells.
double height(int count, double width);
// Where a cell of size `cell` draws a picture of size `image`: fitted into the box above the
// name, a small icon enlarged at most 1.6 times, centred.
Rect picture(Size image, Size cell);
} // namespace GridLayout
