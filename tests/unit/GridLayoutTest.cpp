/*
 * Checks the grid arithmetic with worked numbers. A width gives the column count and the cell
 * rectangles, and with the item count also the total height; a separate step scales an image into
 * one cell. Everything is passed as arguments, so the cases share no state.
 */
#include "preview/GridLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(GridLayoutTest, ColumnsShareTheWidthEqually) {
    struct Case {
        double width;
        int columns;
        double cellWidth;
    };
    // A column needs at least 168: 335 still gives one column, 336 gives two. Narrower widths keep
    // one.
    const Case cases[] = {{500, 2, 250}, {335, 1, 335}, {100, 1, 100},
                          {168, 1, 168}, {336, 2, 168}, {516, 3, 172}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(GridLayout::columns(c.width), c.columns);
        EXPECT_EQ(GridLayout::cell(0, c.width).width(), c.cellWidth);
    }
}

TEST(GridLayoutTest, CellsFillRowsTopToBottom) {
    struct Case {
        int i;
        Rect expected;
    };
    const Case cases[] = {{0, Rect(0, 0, 250, 150)},
                          {1, Rect(250, 0, 250, 150)},
                          {2, Rect(0, 150, 250, 150)},
                          {4, Rect(0, 300, 250, 150)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(GridLayout::cell(c.i, 500), c.expected);
    }
}

// Rows round up: five items in two columns take three rows, 3 × 150 = 450.
TEST(GridLayoutTest, TheGridIsAsHighAsItsRows) {
    EXPECT_EQ(GridLayout::height(5, 500), 450);
    EXPECT_EQ(GridLayout::height(4, 500), 300);
    EXPECT_EQ(GridLayout::height(0, 500), 10);
    EXPECT_EQ(GridLayout::height(7, 100), 1050);
}

TEST(GridLayoutTest, PicturesFitTheirBoxAndSmallOnesGrowAtMostOneAndAHalfTimesAndABit) {
    struct Case {
        const char* what;
        Size image;
        Rect expected;
    };
    // A 168 × 150 cell: the box is (8, 6, 152, 114), centred on (84, 63).
    const Case cases[] = {
        {"a 32-point icon grows 1.6 times", {32, 32}, Rect(84 - 25.6, 63 - 25.6, 51.2, 51.2)},
        {"a wide photo fits the width", {608, 228}, Rect(8, 63 - 28.5, 152, 57)},
        {"a tall page fits the height", {100, 200}, Rect(84 - 28.5, 6, 57, 114)},
        {"no picture", {0, 0}, Rect(84, 63, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scale is the smallest of both side ratios and 1.6: for 608 × 228 it is 152 / 608 =
        // 0.25, hence 152 × 57.
        const Rect r = GridLayout::picture(c.image, {168, 150});
        EXPECT_NEAR(r.minX(), c.expected.minX(), 1e-9);
        EXPECT_NEAR(r.minY(), c.expected.minY(), 1e-9);
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-9);
    }
}

} // namespace
