/*
 * Checks the sizes of a group panel and its place next to a dialog. The item count decides columns
 * and rows, from which the content, grid, title and scroll rectangles follow; placement then takes
 * a finished panel size, the dialog and the visible screen. Both steps work on plain values and
 * keep no state between cases.
 */
#include "groups/GroupGeometry.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(GroupGeometryTest, TheGridGrowsWithTheItemsAndScrollsBeyondFourRows) {
    struct Case {
        int items;
        int columns;
        int rows;
        Size content;
        double gridHeight;
    } cases[] = {
        // The "Add" cell alone.
        {0, 3, 1, {286, 154}, 94},
        {2, 3, 1, {286, 154}, 94},
        {3, 4, 1, {372, 154}, 94},
        {4, 4, 2, {372, 248}, 188},
        {7, 4, 2, {372, 248}, 188},
        {16, 4, 5, {372, 436}, 470},
        // Six rows of which four show.
        {20, 4, 6, {372, 436}, 564},
    };
    // The "Add" cell counts too: 16 items make 17 cells, so five rows of four. The content is 28
    // wider than its columns and 60 higher than at most four rows: 4 × 94 + 60 = 436.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const GroupGeometry::Layout l = GroupGeometry::layout(c.items);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.content, c.content);
        // At least as tall as the scroll area, so that a short grid fills it.
        EXPECT_EQ(l.grid, (Size{c.columns * 86.0, std::max(c.content.height - 52, c.gridHeight)}));
        EXPECT_EQ(l.title, Rect(16, c.content.height - 36, c.columns * 86.0 - 4, 24));
        EXPECT_EQ(l.scroll, Rect(14, 8, c.columns * 86.0, c.content.height - 52));
    }
}

TEST(GroupGeometryTest, ThePanelStepsBesideTheDialogWhereThereIsRoom) {
    const Rect visible(0, 0, 1440, 900);
    const Size panel{372, 248};
    struct Case {
        const char* what;
        Rect dialog;
        Point expected;
    } cases[] = {
        {"room on the right", Rect(100, 200, 600, 500), {714, 452}},
        {"no room on the right: the left", Rect(800, 200, 600, 500), {414, 452}},
        {"room on neither side: against the screen's right",
         Rect(200, 200, 1000, 500),
         {1062, 452}},
        {"the top kept inside the screen", Rect(100, 200, 600, 800), {714, 646}},
        {"the bottom kept inside the screen", Rect(100, 10, 600, 100), {714, 6}},
    };
    // The panel keeps a gap of 14 to the dialog and aligns the tops: x = 700 + 14 and y = 700 -
    // 248 = 452. At the screen's edges it keeps 6, as in 900 - 248 - 6 = 646.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GroupGeometry::besideDialog(c.dialog, panel, visible), c.expected);
    }
}

TEST(GroupGeometryTest, OnASecondScreenThePanelStaysOnIt) {
    const Rect visible(1440, 0, 1920, 1080);
    // The right side would end at 3300 + 14 + 286 = 3600, past 3360, so the panel goes left: 2800
    // - 14 - 286 = 2500.
    EXPECT_EQ(GroupGeometry::besideDialog(Rect(2800, 300, 500, 400), {286, 154}, visible),
              (Point{2500, 546}));
}

} // namespace
