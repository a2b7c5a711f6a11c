/*
 * Checks where the columns and the preview go around the dock, by running tables of rectangles
 * through the placement functions and comparing exact results. Rectangles are x, y, width, height
 * with y growing upward, so a top edge is y + height. The expected numbers share a few distances:
 * 8 points from the dock to a column and from a column to the preview, 2 from a column to its
 * child, 6 to the edge of the visible frame.
 */
#include "panels/BrowserPlacement.h"

#include <gtest/gtest.h>

namespace {

using namespace BrowserPlacement;

// Screen A (0, 0, 1440, 900) with a 25-point bar on top; B to its right (1440, 0, 1920, 1080).
const ScreenInfo screenA{"A", Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875)};
const ScreenInfo screenB{"B", Rect(1440, 0, 1920, 1080), Rect(1440, 0, 1920, 1080)};

TEST(BrowserPlacementTest, ColumnHeightFollowsTheRowsWithinLimits) {
    // The expected heights are rows * rowHeight + 72, held between 130 and 560 and to 16 less than
    // the visible height: 10 * 26 + 72 = 332, and 400 - 16 = 384. The minimum wins on a screen too
    // low for it, as with the visible height of 100.
    const struct {
        int rows;
        double rowHeight;
        Rect visible;
        double height;
    } cases[] = {
        {1000, 26, Rect(0, 0, 1440, 900), 560}, {1, 26, Rect(0, 0, 1440, 900), 130},
        {0, 26, Rect(0, 0, 1440, 900), 130},    {10, 26, Rect(0, 0, 1440, 900), 332},
        {1000, 26, Rect(0, 0, 800, 400), 384},  {1000, 26, Rect(0, 0, 800, 100), 130},
        {3, 38, Rect(0, 0, 1440, 900), 186},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        EXPECT_EQ(columnSize(c.rows, c.rowHeight, c.visible), (Size{300, c.height}));
    }
}

TEST(BrowserPlacementTest, FirstColumnBesideTheDockOnEachEdge) {
    const Size size{300, 200};
    const Rect visible = screenB.visibleFrame;
    // The column is centred on the tile along the dock. First case: x = 3264 - 8 - 300 = 2956, y =
    // 630 - 100 = 530. Near the top, 1030 - 100 = 930 would put the column's top at 1130, so y
    // becomes 1080 - 6 - 200 = 874.
    const struct {
        DockEdge edge;
        Rect dock;
        Rect anchor;
        Point origin;
    } cases[] = {
        {DockEdge::right, Rect(3264, 340, 92, 400), Rect(3270, 600, 80, 60), Point{2956, 530}},
        {DockEdge::left, Rect(1444, 340, 92, 400), Rect(1450, 600, 80, 60), Point{1544, 530}},
        {DockEdge::bottom, Rect(2000, 4, 400, 92), Rect(2100, 10, 60, 80), Point{1980, 104}},
        {DockEdge::top, Rect(2000, 984, 400, 92), Rect(2100, 990, 60, 80), Point{1980, 776}},
        // A tile near the screen's top: the column stays 6 points inside.
        {DockEdge::right, Rect(3264, 600, 92, 470), Rect(3270, 1000, 80, 60), Point{2956, 874}},
        // A tile near the left end of a bottom dock.
        {DockEdge::bottom, Rect(1444, 4, 400, 92), Rect(1450, 10, 60, 80), Point{1446, 104}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.edge));
        EXPECT_EQ(besideDock(size, c.anchor, c.dock, c.edge, visible), c.origin);
    }
    // Without a visible frame the answer is plain zero; the sum for a left dock would give x = 8.
    EXPECT_EQ(besideDock(size, Rect(), Rect(), DockEdge::left, std::nullopt), (Point{0, 0}));
}

TEST(BrowserPlacementTest, ChildColumnAwayFromTheDockFlipsAtTheScreenSide) {
    const Size size{300, 300};
    const Rect row(0, 500, 300, 26); // top at 526: the child's top at 566
    // Flipping right: 100 - 2 - 300 is off the screen, so x = 100 + 300 + 2 = 402. On the narrow
    // screen the child would be held at x = 194 on the right, covering 256 points of the parent,
    // or at 6 on the left, covering 156, so the left is chosen.
    const struct {
        const char* what;
        DockEdge edge;
        Rect parent;
        Rect visible;
        double x;
    } cases[] = {
        {"dock on the right: to the left", DockEdge::right, Rect(2956, 300, 300, 400),
         screenB.visibleFrame, 2654},
        {"dock on the left: to the right", DockEdge::left, Rect(1544, 300, 300, 400),
         screenB.visibleFrame, 1846},
        {"bottom dock: to the right", DockEdge::bottom, Rect(2000, 104, 300, 400),
         screenB.visibleFrame, 2302},
        {"dock on the right near the left side: flips right", DockEdge::right,
         Rect(100, 300, 300, 400), screenA.visibleFrame, 402},
        {"dock on the left near the right side: flips left", DockEdge::left,
         Rect(1100, 300, 300, 400), screenA.visibleFrame, 798},
        {"narrow screen: the side that hides less of the parent", DockEdge::left,
         Rect(150, 300, 300, 400), Rect(0, 0, 500, 900), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(besideParent(size, c.parent, row, c.edge, c.visible), (Point{c.x, 266}));
    }
}

TEST(BrowserPlacementTest, PreviewBesideAColumn) {
    const Size preview{540, 470};
    const Rect v(0, 0, 1440, 900);
    // With room on neither side, the left has 450 - 8 - 6 = 436 and the right 1434 - 1008 = 426,
    // so the preview goes left, 436 wide. In the last case both sides have 286, less than the
    // minimum of 400: the preferred right side is kept, and x = 1148 moves back to 1440 - 6 - 400
    // = 1034, over the column.
    const struct {
        const char* what;
        DockEdge edge;
        Rect column;
        PreviewPlace expected;
    } cases[] = {
        {"dock on the right: to the left, tops aligned",
         DockEdge::right,
         Rect(1036, 300, 300, 500),
         {{488, 330}, 540}},
        {"dock on the left: to the right",
         DockEdge::left,
         Rect(104, 300, 300, 500),
         {{412, 330}, 540}},
        {"bottom dock: right when it fits, bottoms aligned",
         DockEdge::bottom,
         Rect(400, 104, 300, 500),
         {{708, 104}, 540}},
        {"bottom dock: the side with more room when it does not",
         DockEdge::bottom,
         Rect(900, 104, 300, 500),
         {{352, 104}, 540}},
        {"dock on the right near the left side: flips right",
         DockEdge::right,
         Rect(200, 300, 300, 500),
         {{508, 330}, 540}},
        {"no room on the preferred side but on the other",
         DockEdge::right,
         Rect(500, 300, 300, 500),
         {{808, 330}, 540}},
        {"room on neither side: narrowed",
         DockEdge::right,
         Rect(450, 300, 550, 500),
         {{6, 330}, 436}},
        {"never narrower than the minimum, then kept on the screen",
         DockEdge::left,
         Rect(300, 300, 840, 500),
         {{1034, 330}, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(besideFrame(preview, 400, c.column, c.edge, v), c.expected);
    }
}

TEST(BrowserPlacementTest, ScreenForARect) {
    const std::vector<ScreenInfo> screens{screenA, screenB};
    EXPECT_EQ(screenFor(Rect(2000, 10, 10, 10), screens), screenB);
    // This rectangle has 10 points on each screen, and the one listed first is expected; so it is
    // for a rectangle that touches neither.
    EXPECT_EQ(screenFor(Rect(1430, 10, 20, 10), screens), screenA);
    EXPECT_EQ(screenFor(Rect(-500, -500, 10, 10), screens), screenA);
    EXPECT_EQ(screenFor(Rect(0, 0, 1, 1), {}), std::nullopt);
}

} // namespace
