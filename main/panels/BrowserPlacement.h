#pragma once

#include "model/DockEdge.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

#include <optional>
#include <vector>

// Where the browser's columns go, in global coordinates (y up).
namespace BrowserPlacement {

constexpr double columnWidth = 300;
// A column's title row, status line and margins: 40 + 24 + 8.
constexpr double columnChrome = 72;
constexpr double minColumnHeight = 130;
constexpr double maxColumnHeight = 560;
// Panels keep this far inside the screen's visible frame.
constexpr double screenInset = 6;
constexpr double dockGap = 8;

// The first screen whose frame meets `rect`, else the first screen; absent without screens.
std::optional<ScreenInfo> screenFor(const Rect& rect, const std::vector<ScreenInfo>& screens);
// Fits `rows` rows (at least 2) of `rowHeight` on the visible frame `visible`.
Size columnSize(int rows, double rowHeight, const Rect& visible);
// Moves the origin so that a panel of `size` stays inside `visible`; when it cannot, its left
// or bottom edge stays inside.
Point clamp(Point origin, Size size, const Rect& visible);
// Beside the dock (frame `dock` on `edge`), centred on the tile `anchor`; (0, 0) without a
// screen.
Point besideDock(Size size, const Rect& anchor, const Rect& dock, DockEdge edge,
                 const std::optional<Rect>& visible);
// A child column beside its parent column, on the side away from the dock unless the other
// side hides less of the parent, its first row level with the clicked row.
Point besideParent(Size size, const Rect& parent, const Rect& rowRect, DockEdge edge,
                   const Rect& visible);

// The preview beside the frame `f` (a column or the group panel): on the side away from the
// dock, or where it fits; narrowed (not below `minWidth`) when neither side has room.
struct PreviewPlace {
    Point origin;
    double width = 0;
    bool operator==(const PreviewPlace&) const = default;
};
PreviewPlace besideFrame(Size preview, double minWidth, const Rect& f, DockEdge edge,
                         const Rect& visible);

} // namespace BrowserPlacement
