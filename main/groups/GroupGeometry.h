#pragma once

#include "platform/Geometry.h"

// The group panel's measures: its size for a number of items, where its title and grid go,
// and where it steps aside while the add dialog would cover it. Global coordinates, y up.
class GroupGeometry {
public:
    // Columns of a full row; the dock tile shows as many mini icons.
    static constexpr int cols = 4;
    static constexpr double cellW = 86;
    static constexpr double cellH = 94;
    static constexpr double header = 46;
    // At most this many rows show; the grid scrolls beyond.
    static constexpr int visibleRows = 4;
    // Space kept from a dialog and from the screen's edges.
    static constexpr double dialogGap = 14;
    static constexpr double screenInset = 6;

    struct Layout {
        int columns = 0;
        // Rows of cells, the "Add" cell included.
        int rows = 0;
        // The panel's content size.
        Size content;
        // In the panel's content, origin at the bottom left.
        Rect title;
        Rect scroll;
        // The grid inside the scroll area.
        Size grid;
        bool operator==(const Layout&) const = default;
    };

    // The layout for a group of `items` items (and the "Add" cell).
    static Layout layout(int items);
    // Where a panel of `size` goes beside the dialog's frame on a screen whose visible frame
    // is `visible`: to its right, else to its left, else against the right of the screen;
    // top edges aligned as far as the screen allows.
    static Point besideDialog(const Rect& dialog, Size size, const Rect& visible);
};
