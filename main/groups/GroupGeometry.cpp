/*
 * Works out a group panel's size and inner rectangles from its item count, and a place for it next
 * to a dialog, by arithmetic alone.
 */
#include "groups/GroupGeometry.h"

#include <algorithm>

GroupGeometry::Layout GroupGeometry::layout(int items) {
    Layout l;
    const int n = std::max(0, items);
    // Five items make 6 cells in 4 columns, so 2 rows: the grid is 344 wide and the panel 188 + 46
    // + 14 = 248 high.
    l.columns = std::min(cols, std::max(3, n + 1));
    // The "Add" cell always takes a place.
    l.rows = (n + 1 + l.columns - 1) / l.columns;
    const double width = l.columns * cellW;
    const double gridHeight = l.rows * cellH;
    const double height = std::min(visibleRows * cellH, gridHeight) + header + 14;
    l.content = {width + 28, height};
    l.title = Rect(16, height - 36, width - 4, 24);
    l.scroll = Rect(14, 8, width, height - header - 6);
    // A grid shorter than the scroll area is stretched to fill it.
    l.grid = {width, std::max(l.scroll.height(), gridHeight)};
    return l;
}

Point GroupGeometry::besideDialog(const Rect& dialog, Size size, const Rect& visible) {
    double x = dialog.maxX() + dialogGap;
    if (x + size.width > visible.maxX() - screenInset) {
        x = dialog.minX() - dialogGap - size.width;
        if (x < visible.minX() + screenInset)
            x = visible.maxX() - screenInset - size.width;
    }
    // With y up, equal top edges mean y = dialog.maxY() - height. The bottom inset wins if the
    // panel is too high for the screen.
    const double y =
        std::max(visible.minY() + screenInset,
                 std::min(visible.maxY() - screenInset - size.height, dialog.maxY() - size.height));
    return {x, y};
}
