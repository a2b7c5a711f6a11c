/*
 * Checks where a dock stands on a screen and which screen edge the pointer touches. Placement goes
 * from an edge and a position along it, or an anchor, to a frame, asking a callback for the
 * length; along turns a dragged grip back into such a position. The hit tests tell a screen's
 * outer edge from a seam shared with a neighbour, and compare the search for one point with the
 * bands that cover whole edges. Coordinates grow upward, so the bottom edge has the lowest y.
 */
#include "model/DockPlacement.h"
#include "model/EdgeHit.h"

#include <gtest/gtest.h>

namespace {

using namespace DockPlacement;

// Stands in for the real fitting step and ignores the longest length it is offered, so a case can
// also ask for a dock longer than its edge.
auto fixedLength(double len) {
    return [len](double) { return len; };
}

// The thickness is 92 times the size, rounded: 64.4 becomes 64 and 119.6 becomes 120.
TEST(DockPlacementTest, ThicknessFollowsSize) {
    EXPECT_EQ(thickness(1.0), 92);
    EXPECT_EQ(thickness(0.7), 64);
    EXPECT_EQ(thickness(1.3), 120);
}

// The dock stands 4 off its edge and stays 8 from the ends. At the bottom, a length of 600 can
// start from 8 to 1440 - 600 - 8 = 832. An anchor takes the place of the position along the edge:
// on the right edge it gives the upper end, so 700 with a length of 300 starts at 400.
TEST(DockPlacementTest, FrameOnEachEdge) {
    const Rect v(0, 0, 1440, 875);
    struct Case {
        DockEdge edge;
        double along;
        std::optional<double> anchor;
        double length;
        Rect expected;
    } cases[] = {
        {DockEdge::bottom, 0.5, {}, 600, Rect(420, 4, 600, 92)},
        {DockEdge::bottom, 0.0, {}, 600, Rect(8, 4, 600, 92)},
        {DockEdge::bottom, 1.0, {}, 600, Rect(832, 4, 600, 92)},
        {DockEdge::top, 0.5, {}, 600, Rect(420, 779, 600, 92)},
        {DockEdge::right, 0.5, 700.0, 300, Rect(1344, 400, 92, 300)},
        {DockEdge::left, 0.5, {}, 300, Rect(4, 287, 92, 301)}, // 287.5 made integral
        // An anchor past the end is clamped 8 points inside.
        {DockEdge::right, 0.5, 2000.0, 300, Rect(1344, 567, 92, 300)},
        {DockEdge::bottom, 0.5, -50.0, 300, Rect(8, 4, 300, 92)},
        // Longer than the edge: the lower limit wins.
        {DockEdge::left, 0.5, {}, 2000, Rect(4, 8, 92, 2000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame(v, c.edge, c.along, c.anchor, 92, fixedLength(c.length)), c.expected)
            << DockEdges::rawValue(c.edge).toStdString() << " along " << c.along;
}

// The callback gets the edge's length less 8 at either end: 700 - 16 on the left, 1000 - 16 at the
// top. The rectangle's origin plays no part.
TEST(DockPlacementTest, FitIsAskedForTheEdgeLengthLessMargins) {
    double asked = 0;
    frame(Rect(100, 50, 1000, 700), DockEdge::left, 0.5, {}, 92, [&](double m) {
        asked = m;
        return 100.0;
    });
    EXPECT_EQ(asked, 684);
    frame(Rect(100, 50, 1000, 700), DockEdge::top, 0.5, {}, 92, [&](double m) {
        asked = m;
        return 100.0;
    });
    EXPECT_EQ(asked, 984);
}

// The centre is equally far from all four edges and goes to the left one. In the corners, left
// wins over bottom and right over top. A point outside the rectangle still gets an edge.
TEST(DockPlacementTest, NearestEdgeTiesGoToTheEarlierEdge) {
    const Rect r(0, 0, 100, 100);
    EXPECT_EQ(nearestEdge({50, 50}, r), DockEdge::left);
    EXPECT_EQ(nearestEdge({150, 50}, r), DockEdge::right);
    EXPECT_EQ(nearestEdge({50, 10}, r), DockEdge::bottom);
    EXPECT_EQ(nearestEdge({10, 10}, r), DockEdge::left);
    EXPECT_EQ(nearestEdge({90, 90}, r), DockEdge::right);
    EXPECT_EQ(nearestEdge({50, 95}, r), DockEdge::top);
}

TEST(DockPlacementTest, AlongFromTheGrip) {
    const Rect r(0, 0, 1440, 875);
    const double L = 600, G = 18;
    // Here the grip's middle lies L / 2 - G / 2 = 291 from the dock's centre, so this point puts
    // the centre on the screen's left end, which is 0. Points far outside are limited to 0 and 1.
    EXPECT_DOUBLE_EQ(along({r.minX() + L / 2 - G / 2, 4}, DockEdge::bottom, r, L, G), 0);
    EXPECT_DOUBLE_EQ(along({5000, 4}, DockEdge::bottom, r, L, G), 1);
    EXPECT_DOUBLE_EQ(along({-400, 4}, DockEdge::top, r, L, G), 0);
    // The inverse of the frame formula: the grip's middle over the dock's bottom end.
    const Rect f = frame(r, DockEdge::right, 0.4, {}, 92, fixedLength(L));
    // The tolerance leaves room for the frame being made integral, which can shift it by up to a
    // point on a side of 875.
    EXPECT_NEAR(along({1400, f.minY() + G / 2}, DockEdge::right, r, L, G), 0.4, 0.002);
}

// The flag in the expected hit is true for a seam and false for an outer edge.
struct HitCase {
    Point p;
    std::optional<EdgeHit> expected;
};

// An outer edge is hit from 0.5 outside the screen to 2 inside, both included. Along the edge, the
// screen's very end at 900 still counts.
TEST(EdgeHitTest, OuterEdgeOfOneScreen) {
    const Rect a(0, 0, 1440, 900);
    const HitCase cases[] = {
        {{0, 450}, EdgeHit{a, false}}, {{2, 450}, EdgeHit{a, false}},
        {{2.5, 450}, std::nullopt},    {{-0.5, 450}, EdgeHit{a, false}},
        {{-0.6, 450}, std::nullopt},   {{0, 900}, EdgeHit{a, false}},
        {{0, 901}, std::nullopt},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(EdgeHit::find(c.p, {a}, DockEdge::left), c.expected) << c.p.x << "," << c.p.y;
}

// A seam is wider than an outer edge and belongs to the screen whose edge is asked for: the left
// edge gives B, the right edge A. Above 900 B has no neighbour, so its side is an outer edge there
// and a point 3 inside misses.
TEST(EdgeHitTest, SeamBetweenTwoScreens) {
    const Rect a(0, 0, 1440, 900), b(1440, 0, 1920, 1080);
    const HitCase cases[] = {
        {{1440, 500}, EdgeHit{b, true}}, {{1437.5, 500}, EdgeHit{b, true}},
        {{1437, 500}, std::nullopt},     {{1445, 500}, EdgeHit{b, true}},
        {{1446, 500}, std::nullopt},     {{1440, 1000}, EdgeHit{b, false}},
        {{1443, 1000}, std::nullopt},    {{0, 450}, EdgeHit{a, false}},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(EdgeHit::find(c.p, {a, b}, DockEdge::left), c.expected) << c.p.x << "," << c.p.y;
    // The right edge of A is the same seam seen from A.
    EXPECT_EQ(EdgeHit::find({1438, 500}, {a, b}, DockEdge::right), (EdgeHit{a, true}));
    EXPECT_EQ(EdgeHit::find({3360, 500}, {a, b}, DockEdge::right), (EdgeHit{b, false}));
}

// A space of 1.5 between the screens still makes a seam, while one of exactly 2 leaves two outer
// edges.
TEST(EdgeHitTest, NeighboursMustTouchWithinTwoPoints) {
    const Rect a(0, 0, 1000, 800);
    EXPECT_EQ(EdgeHit::find({1003, 400}, {a, Rect(1001.5, 0, 800, 800)}, DockEdge::left),
              (EdgeHit{Rect(1001.5, 0, 800, 800), true}));
    EXPECT_EQ(EdgeHit::find({1002, 400}, {a, Rect(1002, 0, 800, 800)}, DockEdge::left),
              (EdgeHit{Rect(1002, 0, 800, 800), false}));
    // Stacked screens: the seam runs horizontally.
    const Rect top(0, 800, 1000, 600);
    EXPECT_EQ(EdgeHit::find({500, 801}, {a, top}, DockEdge::bottom), (EdgeHit{top, true}));
    // This point is 2.5 inside the lower screen, too deep for an outer edge, so it hits only
    // because the edge is a seam.
    EXPECT_EQ(EdgeHit::find({500, 797.5}, {a, top}, DockEdge::top), (EdgeHit{a, true}));
}

// The bands are where find hits: an outer edge 2 deep, a seam from 3 beyond it to 5 inside,
// split where a taller screen's side goes on past its neighbour.
TEST(EdgeHitTest, BandsCoverWhereFindHits) {
    const Rect a(0, 0, 1440, 900), b(1440, 0, 1920, 1080);
    const std::vector<Rect> screens{a, b};
    EXPECT_EQ(
        EdgeHit::bands(screens, DockEdge::left),
        (std::vector<Rect>{Rect(0, 0, 2, 900), Rect(1437, 0, 8, 900), Rect(1440, 900, 2, 180)}));
    EXPECT_EQ(EdgeHit::bands(screens, DockEdge::right),
              (std::vector<Rect>{Rect(1435, 0, 8, 900), Rect(3358, 0, 2, 1080)}));
    EXPECT_EQ(EdgeHit::bands(screens, DockEdge::bottom),
              (std::vector<Rect>{Rect(0, 0, 1440, 2), Rect(1440, 0, 1920, 2)}));
    // Ties the two functions together: the middle of each band must be a hit, on all four edges.
    for (const DockEdge edge : {DockEdge::left, DockEdge::right, DockEdge::bottom, DockEdge::top})
        for (const Rect& band : EdgeHit::bands(screens, edge))
            EXPECT_TRUE(EdgeHit::find({band.midX(), band.midY()}, screens, edge))
                << band.minX() << "," << band.minY();
}

} // namespace
