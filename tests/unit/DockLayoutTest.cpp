/*
 * Checks the dock's geometry as plain numbers: how long a dock gets and at what scale, where its
 * tiles, gap, divider and grip land, how far it scrolls and what a drag would hit. The scrolling
 * tests show the full sequence: entries are set, fit picks the scale and returns the length, and
 * layout places the pieces within that length. Layout also leaves the kept slots, gap range, band
 * and scroll limit on the same object, where the calls after it are checked against them.
 * Positions run along the dock, so they are y on a vertical dock and x on a horizontal one.
 */
#include "dock/DockLayout.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

DockEntry kept(const QString& path) {
    DockEntry e;
    e.path = path;
    e.pinned = true;
    return e;
}

// An entry that is open without being pinned. Layout places such entries after the divider, and
// they get no kept slot.
DockEntry openOnly(const QString& path) {
    DockEntry e;
    e.path = path;
    e.open = true;
    return e;
}

// The paths run from /f0 to /f(n-1), so they are distinct and a test can name one tile, as the
// drag of /f0 does.
std::vector<DockEntry> keptFolders(int n) {
    std::vector<DockEntry> entries;
    for (int i = 0; i < n; ++i)
        entries.push_back(kept(QStringLiteral("/f%1").arg(i)));
    return entries;
}

// The "separator:" prefix in the path is all that marks this entry as a separator; it is pinned
// like a folder but takes 16 along the dock instead of 74.
const QString sep = QStringLiteral("separator:0A6E1F2C-0000-0000-0000-000000000001");

// A dock's content and settings.
struct Dock {
    bool vertical;
    bool showSearch;
    std::vector<DockEntry> entries;
    double size;

    // Copies just the direction and the entries. The search flag and the size are not part of the
    // layout's state here, so each test has to pass them to fit, and the search flag again to
    // layout.
    DockLayout layout() const {
        DockLayout l;
        l.vertical = vertical;
        l.entries = entries;
        return l;
    }
};

struct FitCase {
    const char* name;
    Dock dock;
    double maxLength;
    double length;
    double scale;
};

TEST(DockLayoutTest, FitGivesLengthAndScale) {
    // The expected lengths add fixed parts to rounded tiles. A vertical dock has 42 before the
    // tiles with search or 8 without, then 18 for the grip and 8 of padding: 68 or 34. A tile is
    // 74 long, or 84 on a horizontal dock, a separator 16, the divider 13 and the empty dock's
    // hint slot 52, or 104 when horizontal. Only tiles and separators scale: at 1.2 a tile is
    // 88.8, rounded to 89, and a separator 19.2, rounded to 19, while the divider stays 13.
    const std::vector<FitCase> cases = {
        {"empty horizontal dock with search shows the hint", false, true, {}, 1, 1000, 314, 1},
        {"empty vertical dock with search", true, true, {}, 1.3, 1000, 120, 1.3},
        {"empty vertical dock without search", true, false, {}, 1, 1000, 86, 1},
        {"three folders fit", true, true, keptFolders(3), 1, 1000, 290, 1},
        {"separator, open folder and divider at size 1.2",
         true,
         true,
         {kept("/a"), kept(sep), kept("/b"), openOnly("/o")},
         1.2,
         1000,
         81 + 3 * 89 + 19,
         1.2},
        {"only open folders keep the hint and add the divider",
         true,
         false,
         {openOnly("/o1"), openOnly("/o2")},
         1,
         1000,
         34 + 52 + 13 + 148,
         1},
        {"small size on a horizontal dock", false, false, keptFolders(2), 0.7, 1000, 34 + 2 * 59,
         0.7},
        {"too long: shrinks to fill the edge", true, true, keptFolders(10), 1, 500, 68 + 10 * 43,
         432.0 / 740},
        {"rounded tiles never run past the edge", false, false, keptFolders(10), 1.2, 600, 600,
         566.0 / 840},
        {"never below 0.45, then capped at the edge", true, true, keptFolders(20), 1, 300, 300,
         0.45},
        {"the floor follows the size setting", true, true, keptFolders(20), 1.3, 300, 300,
         1.3 * 0.45},
    };
    // Two rows show why the length is capped after rounding. Ten horizontal tiles in 600 get the
    // scale 566 / 840, which makes each 56.6, rounded to 57; 34 + 570 would be 604, so fit returns
    // 600. Twenty tiles in 300 would need a scale of about 0.16, so 0.45 applies instead and the
    // 728 they take is cut to 300.
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        DockLayout layout = c.dock.layout();
        EXPECT_DOUBLE_EQ(layout.fit(c.maxLength, c.dock.showSearch, c.dock.size), c.length);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale);
    }
}

TEST(DockLayoutTest, ShrunkTilesFillTheEdgeBeforeRounding) {
    DockLayout layout;
    layout.entries = keptFolders(7);
    layout.entries.push_back(kept(sep));
    layout.fit(420, true, 1.1);
    // The scale itself is exact and only the tile lengths are rounded. Here it is (420 - 68) /
    // 534, about 0.659, so the unrounded sum gives 420 again although a drawn tile is 49 long
    // rather than 48.8.
    EXPECT_NEAR(68 + layout.scale * (7 * 74 + 16), 420, 1e-9);
}

// While the only tile is dragged, the gap stands in for it: 68 + 74 = 142 both before and during
// the drag. If the gap did not count, the dock would change length under the pointer and show its
// hint.
TEST(DockLayoutTest, DraggingTheOnlyTileKeepsTheLengthAndHidesNoHint) {
    DockLayout layout;
    layout.entries = keptFolders(1);
    const double before = layout.fit(1000, true, 1);

    layout.draggedPath = QStringLiteral("/f0");
    layout.gapIndex = 0;
    EXPECT_EQ(layout.fit(1000, true, 1), before);
    // The dragged entry gets no frame, so the tile list is empty. The room from 42 to 116 is
    // reported as the gap instead.
    const DockLayout::Frames frames = layout.layout({92, 1000}, true);
    EXPECT_FALSE(frames.hint);
    EXPECT_TRUE(frames.tiles.empty());
    EXPECT_EQ(layout.gapRange, (DockLayout::Range{42, 116}));
}

// The pieces follow each other without space between them: 42 + 74 = 116, + 16 = 132, + 74 = 206,
// + 13 for the divider = 219, + 74 = 293, where the grip starts. Fit is not called, so this also
// pins the default scale of 1.
TEST(DockLayoutTest, VerticalLayoutPlacesEveryPiece) {
    DockLayout layout;
    layout.entries = {kept("/a"), kept(sep), kept("/b"), openOnly("/o")};
    const DockLayout::Frames f = layout.layout({92, 600}, true);

    EXPECT_EQ(f.searchField, QRectF(6, 12, 80, 22));
    EXPECT_FALSE(f.hint);
    // Keys carry a prefix, "k:" for kept entries and "o:" for open ones, so the two kinds cannot
    // share a key even for the same path.
    const std::vector<std::pair<QString, QRectF>> tiles = {
        {"k:/a", QRectF(0, 42, 92, 74)},
        {"k:" + sep, QRectF(0, 116, 92, 16)},
        {"k:/b", QRectF(0, 132, 92, 74)},
        {"o:/o", QRectF(0, 219, 92, 74)},
    };
    EXPECT_EQ(f.tiles, tiles);
    // The line is 1 thick and starts 5.5 into the divider's 13, at 206 + 5.5.
    EXPECT_EQ(f.divider, QRectF(16, 211.5, 60, 1));
    EXPECT_EQ(f.grip, QRectF(0, 293, 92, 18));
    // Slots are pairs of start and length, one for each kept entry, separators included. The open
    // folder has none, so nothing can be dropped among the open tiles.
    const std::vector<DockLayout::Slot> slots = {{42, 74}, {116, 16}, {132, 74}};
    EXPECT_EQ(layout.keptSlots, slots);
    EXPECT_FALSE(layout.gapRange);
}

// The gap index counts kept entries, so 3 means after the last of three. The gap is a start and an
// end, not a start and a length.
struct GapCase {
    const char* name;
    int gapIndex;
    std::vector<double> tileStarts;
    DockLayout::Range gap;
    double grip;
};

TEST(DockLayoutTest, HorizontalLayoutOpensTheGap) {
    // Kept: /a, a separator, /b; scale 0.5 makes tiles 42 and separators 8 long.
    const std::vector<GapCase> cases = {
        {"before the first", 0, {50, 92, 100}, {8, 50}, 142},
        {"before the separator", 1, {8, 92, 100}, {50, 92}, 142},
        {"at the end", 3, {8, 50, 58}, {100, 142}, 142},
        {"beyond the end", 7, {8, 50, 58}, {100, 142}, 142},
    };
    // No path is marked as dragged, as when something new comes in, so all three entries keep
    // their frames and the gap adds 42. The grip therefore starts at 8 + 42 + 8 + 42 + 42 = 142
    // wherever the gap opens. An index of 7 is treated as 3.
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        DockLayout layout;
        layout.vertical = false;
        layout.scale = 0.5;
        layout.entries = {kept("/a"), kept(sep), kept("/b")};
        layout.gapIndex = c.gapIndex;
        const DockLayout::Frames f = layout.layout({600, 64}, false);
        ASSERT_EQ(f.tiles.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(f.tiles[i].second.left(), c.tileStarts[i]) << i;
        EXPECT_EQ(f.tiles[1].second, QRectF(c.tileStarts[1], 0, 8, 64));
        EXPECT_EQ(layout.gapRange, c.gap);
        EXPECT_EQ(f.grip, QRectF(c.grip, 0, 18, 64));
        EXPECT_FALSE(f.searchField);
        EXPECT_FALSE(f.divider);
    }
}

// The hint sits inside the slot that fit reserves. On the horizontal dock the slot runs from 184
// to 288, and the hint leaves 6 free at either end. On the vertical one it runs from 8 to 60, and
// the hint leaves 7. The bounds passed in are the lengths fit returns for these docks, 314 and 86.
TEST(DockLayoutTest, HintSlotOnAnEmptyDock) {
    DockLayout horizontal;
    horizontal.vertical = false;
    const DockLayout::Frames h = horizontal.layout({314, 92}, true);
    EXPECT_EQ(h.searchField, QRectF(12, 35, 162, 22));
    EXPECT_EQ(h.hint, QRectF(190, 28, 92, 36));
    EXPECT_EQ(h.grip, QRectF(288, 0, 18, 92));

    DockLayout vertical;
    const DockLayout::Frames v = vertical.layout({92, 86}, false);
    EXPECT_EQ(v.hint, QRectF(6, 15, 80, 38));
    EXPECT_EQ(v.grip, QRectF(0, 60, 92, 18));
}

// A slot is the number of kept tiles whose middle is at or before the pointer. The first middle is
// 8 + 37 = 45, so 44.9 still gives 0 and 45 gives 1; past the last middle the answer stays 3.
TEST(DockLayoutTest, SlotUnderThePointer) {
    DockLayout layout;
    layout.entries = keptFolders(3); // tiles at 8, 82, 156; 74 long
    layout.layout({92, 600}, false);
    const std::vector<std::pair<double, int>> noGap = {{0, 0},   {44.9, 0}, {45, 1},  {118.9, 1},
                                                       {119, 2}, {229, 3},  {1000, 3}};
    for (const auto& [c, expected] : noGap)
        EXPECT_EQ(layout.slot(c), expected) << c;

    // With the gap open before the second tile: gap [82, 156), tiles at 8, 156, 230.
    layout.gapIndex = 1;
    // Layout has to run again for the new gap to move the tiles. Anywhere in the gap then gives
    // its own index, 1, so the gap stays put while the pointer is over it. The middles behind it
    // move to 193 and 267.
    layout.layout({92, 600}, false);
    const std::vector<std::pair<double, int>> withGap = {{44.9, 0}, {45, 1},  {82, 1}, {155.9, 1},
                                                         {156, 1},  {193, 2}, {267, 3}};
    for (const auto& [c, expected] : withGap)
        EXPECT_EQ(layout.slot(c), expected) << c;
}

struct ScrollCase {
    const char* name;
    Dock dock;
    double screenLength;
    // Asked for; the layout keeps it within reach.
    double offset;
    // The stretch along the dock where tiles show, or nothing when they all fit.
    std::optional<DockLayout::Range> band;
    double maxOffset;
    double gripStart;
    // Where the first kept tile starts after scrolling.
    double firstStart;
};

std::vector<DockEntry> mixed(int n) {
    // Every seventh a separator, the tenth a group, and two folders open only.
    std::vector<DockEntry> entries;
    // With 80 entries the separators fall on 6, 13 and so on up to 76, which is 11 of them,
    // leaving 69 full tiles. The group at 10 is as long as a folder.
    for (int i = 0; i < n; ++i)
        entries.push_back(kept(i % 7 == 6 ? QStringLiteral("separator:%1").arg(i)
                               : i == 10  ? QStringLiteral("group:g%1").arg(i)
                                          : QStringLiteral("/f%1").arg(i)));
    entries.push_back(openOnly(QStringLiteral("/o1")));
    entries.push_back(openOnly(QStringLiteral("/o2")));
    return entries;
}

TEST(DockLayoutTest, TilesBeyondTheSmallestScaleScrollBetweenSearchAndGrip) {
    const std::vector<ScrollCase> cases = {
        // 60 tiles of 33 from 42: 1980 long where 996 show.
        {"60 on a 1080 left edge",
         true,
         true,
         keptFolders(60),
         1,
         1080,
         0,
         {{42, 1038}},
         984,
         1038,
         42},
        {"scrolled to the end, the last tile ends at the grip",
         true,
         true,
         keptFolders(60),
         1,
         1080,
         5000,
         {{42, 1038}},
         984,
         1038,
         42 - 984},
        {"scrolled back before the start stops there",
         true,
         true,
         keptFolders(60),
         1,
         1080,
         -50,
         {{42, 1038}},
         984,
         1038,
         42},
        // Tiles of 38 from 184 on a 1920 bottom edge: 2280 long where 1694 show.
        {"60 on a 1920 bottom edge",
         false,
         true,
         keptFolders(60),
         1,
         1920,
         100,
         {{184, 1878}},
         586,
         1878,
         84},
        // Size 0.7: tiles of 23 and separators of 5 from 8, a divider and two open tiles.
        {"separators, a group and open folders at the smallest size",
         true,
         false,
         mixed(80),
         0.7,
         900,
         0,
         {{8, 858}},
         69 * 23 + 11 * 5 + 13 + 2 * 23 + 8 - 858,
         858,
         8},
        {"ten fit: nothing scrolls", true, true, keptFolders(10), 1, 1080, 300, std::nullopt, 0,
         42 + 740, 42},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        DockLayout layout = c.dock.layout();
        // The dock keeps 8 free at both ends of the screen, hence 16 less. On 1080 that gives
        // 1064; the band ends 26 before that, at 1038, and the scroll limit is 42 + 1980 - 1038 =
        // 984.
        const double length = layout.fit(c.screenLength - 16, c.dock.showSearch, c.dock.size);
        const bool vertical = c.dock.vertical;
        // The offset goes in unchecked, after fit and before layout, because it is layout that
        // brings it within 0 and the limit: 5000 becomes 984 and -50 becomes 0.
        layout.offset = c.offset;
        const QSizeF bounds = vertical ? QSizeF(92, length) : QSizeF(length, 92);
        const DockLayout::Frames f = layout.layout(bounds, c.dock.showSearch);
        // The band is both returned with the frames and kept on the layout, and the two must
        // agree.
        EXPECT_EQ(f.band, c.band);
        EXPECT_EQ(layout.band, c.band);
        EXPECT_EQ(layout.maxOffset, c.maxOffset);
        EXPECT_EQ(layout.offset, std::clamp(c.offset, 0.0, c.maxOffset));
        const QRectF& grip = f.grip;
        EXPECT_EQ(vertical ? grip.top() : grip.left(), c.gripStart);
        // The grip and the trailing pad always fit on the dock.
        EXPECT_EQ((vertical ? grip.bottom() : grip.right()) + DockLayout::pad, length);
        ASSERT_FALSE(f.tiles.empty());
        const QRectF& first = f.tiles.front().second;
        EXPECT_EQ(vertical ? first.top() : first.left(), c.firstStart);
        // Scrolled to the end, the last piece ends where the tiles stop showing.
        if (c.band && layout.offset == c.maxOffset) {
            // With 60 tiles scrolled by 984 the last one ends at 42 + 1980 - 984 = 1038, so no
            // empty stretch is left before the grip.
            const QRectF& last = f.tiles.back().second;
            EXPECT_EQ(vertical ? last.bottom() : last.right(), c.band->upper);
        }
    }
}

// Frames are not cut at the band. A tile out of view still has its full frame, and shownPart and
// showsTilesAt tell what is visible.
TEST(DockLayoutTest, ScrolledTilesShowOnlyBetweenSearchAndGrip) {
    DockLayout layout;
    layout.entries = keptFolders(60);
    layout.entries.push_back(openOnly(QStringLiteral("/o")));
    const double length = layout.fit(1064, true, 1); // tiles of 33, band [42, 1038)
    layout.offset = 50;
    DockLayout::Frames f = layout.layout({92, length}, true);
    // The first tile lies under the search field, the second straddles the band's start.
    EXPECT_EQ(f.tiles[0].second, QRectF(0, -8, 92, 33));
    EXPECT_TRUE(layout.shownPart(f.tiles[0].second).isEmpty());
    // This tile runs from 25 to 58, and the band starts at 42, which leaves 16.
    EXPECT_EQ(layout.shownPart(f.tiles[1].second), QRectF(0, 42, 92, 16));
    EXPECT_EQ(layout.shownPart(f.tiles[2].second), f.tiles[2].second);
    // The divider and the open tile lie beyond the grip.
    EXPECT_FALSE(f.divider);
    EXPECT_TRUE(layout.shownPart(f.tiles.back().second).isEmpty());
    EXPECT_FALSE(layout.showsTilesAt(41));
    EXPECT_TRUE(layout.showsTilesAt(42));
    // The band includes its start but not its end, so the point where the grip begins shows no
    // tile.
    EXPECT_FALSE(layout.showsTilesAt(1038));

    // A drop over the search field or the grip lands next to the nearest tile that shows.
    EXPECT_EQ(layout.slot(20), 2);
    // Positions outside the band are pulled into it first. That is why 20 gives 2: at 42 the
    // middle of the second tile, 41.5, has just been passed.
    EXPECT_EQ(layout.slot(1050), layout.slot(1037));
    // The tile at index 31 has its middle at 42 + 31 * 33 + 16.5 - 50 = 1031.5, before 1037, while
    // the next middle is 1064.5. So 32 tiles lie before the drop.
    EXPECT_EQ(layout.slot(1037), 32);

    // Scrolled to the end, the divider shows.
    layout.offset = layout.maxOffset;
    // Frames do not follow a changed offset by themselves, so layout runs again. The open tile
    // then takes the last 33 of the band and the divider the 13 before it.
    f = layout.layout({92, length}, true);
    EXPECT_EQ(f.divider, QRectF(16, 1038 - 33 - 13 + 5.5, 60, 1));
}

// The result of scrollBy tells whether the offset moved, not whether the full distance was
// covered: a huge step from 33 stops at 984 and still returns true, but one more step there
// returns false.
TEST(DockLayoutTest, ScrollingStopsAtBothEnds) {
    DockLayout layout;
    layout.entries = keptFolders(60);
    const double length = layout.fit(1064, true, 1);
    layout.layout({92, length}, true);
    EXPECT_FALSE(layout.scrollBy(-10));
    EXPECT_TRUE(layout.scrollBy(33));
    EXPECT_EQ(layout.offset, 33);
    EXPECT_TRUE(layout.scrollBy(1e6));
    EXPECT_EQ(layout.offset, 984);
    EXPECT_FALSE(layout.scrollBy(1));

    DockLayout fits;
    fits.entries = keptFolders(3);
    fits.layout({92, 290}, true);
    EXPECT_FALSE(fits.scrollBy(40));
    EXPECT_EQ(fits.offset, 0);
}

// The zones reach 24 into the band, to 66 at the start and from 1014 at the end, and go on over
// the search field and the grip. The answer is -1 or 1 only while there is something left to
// scroll that way, so a drag resting at either end gives 0.
TEST(DockLayoutTest, DragsNearTheEndsScrollTheTiles) {
    DockLayout layout;
    layout.entries = keptFolders(60);
    const double length = layout.fit(1064, true, 1); // band [42, 1038), reach 984
    layout.layout({92, length}, true);
    struct Case {
        const char* name;
        double offset;
        double c;
        int direction;
    };
    const std::vector<Case> cases = {
        {"at the start, near it", 0, 50, 0},
        {"at the start, near the end", 0, 1020, 1},
        {"over the grip", 0, 1050, 1},
        {"in the middle", 400, 500, 0},
        {"just inside the start's zone", 400, 65.9, -1},
        {"just outside it", 400, 66, 0},
        {"over the search field", 400, 20, -1},
        {"just outside the end's zone", 400, 1013.9, 0},
        {"just inside it", 400, 1014, 1},
        {"at the end, near it", 984, 1030, 0},
        {"at the end, near the start", 984, 50, -1},
    };
    for (const Case& c : cases) {
        // Only the offset changes between cases. The band and the limit stay as the one layout
        // call above left them, since neither depends on the offset.
        layout.offset = c.offset;
        EXPECT_EQ(layout.dragScrollDirection(c.c), c.direction) << c.name;
    }

    DockLayout fits;
    fits.entries = keptFolders(3);
    fits.layout({92, 290}, true);
    EXPECT_EQ(fits.dragScrollDirection(45), 0);
    EXPECT_EQ(fits.dragScrollDirection(270), 0);
}

// The outer quarters are left for dropping between tiles. On the group from 100 to 200 only
// positions strictly between 125 and 175 hit. Files go into groups alone; a dragged item goes onto
// a folder or a group, but not onto itself, and dragged groups and separators have no target.
TEST(DockLayoutTest, DropTargetIsTheMiddleHalfOfAnAcceptingTile) {
    const QString group = QStringLiteral("group:g1");
    std::vector<DockLayout::TileSpot> tiles = {
        {"/a", QRectF(0, 0, 92, 100), true, false},
        {group, QRectF(0, 100, 92, 100), true, false},
        {sep, QRectF(0, 200, 92, 16), true, false},
        {"/open", QRectF(0, 216, 92, 100), false, false},
        {"/hidden", QRectF(0, 316, 92, 100), true, true},
    };
    // Left empty: a drag of files from elsewhere has no dock entry of its own.
    const std::optional<QString> files;
    struct Case {
        const char* name;
        std::optional<QString> internal;
        double y;
        std::optional<std::size_t> target;
    };
    const std::vector<Case> cases = {
        {"files on the middle of a group", files, 150, 1},
        {"files on a group's outer quarter", files, 110, std::nullopt},
        {"files exactly at a quarter", files, 125, std::nullopt},
        {"files exactly at three quarters", files, 175, std::nullopt},
        {"files on a plain tile", files, 50, std::nullopt},
        {"item on a plain tile", QStringLiteral("/x"), 50, 0},
        {"item on a group", QStringLiteral("/x"), 150, 1},
        {"item on its own tile", QStringLiteral("/a"), 50, std::nullopt},
        {"group dragged onto a tile", QStringLiteral("group:g2"), 50, std::nullopt},
        {"separator dragged onto a tile", QStringLiteral("separator:B"), 50, std::nullopt},
        {"item on a separator", QStringLiteral("/x"), 208, std::nullopt},
        {"item on an open-only tile", QStringLiteral("/x"), 266, std::nullopt},
        {"item on a hidden tile", QStringLiteral("/x"), 366, std::nullopt},
        {"item beyond all tiles", QStringLiteral("/x"), 500, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockLayout::dropTarget(tiles, {46, c.y}, true, c.internal), c.target) << c.name;

    // Along x on a horizontal dock.
    const std::vector<DockLayout::TileSpot> row = {{"/a", QRectF(8, 0, 84, 92), true, false}};
    // Only the position along the dock counts. The y of 10 lies in the tile's outer quarter, yet x
    // = 50 is between 29 and 71, so it hits; 20 is not.
    EXPECT_EQ(DockLayout::dropTarget(row, {50, 10}, false, QStringLiteral("/x")), 0u);
    EXPECT_EQ(DockLayout::dropTarget(row, {20, 46}, false, QStringLiteral("/x")), std::nullopt);
}

// A link is preferred, then a copy. When the source offers nothing but a move, the drop is refused
// rather than carried out.
TEST(DockLayoutTest, FileDragsAreNeverMoved) {
    EXPECT_EQ(DockLayout::preferredFileAction(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction),
              Qt::LinkAction);
    EXPECT_EQ(DockLayout::preferredFileAction(Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
    EXPECT_EQ(DockLayout::preferredFileAction(Qt::MoveAction), Qt::IgnoreAction);
}

TEST(DockLayoutTest, OutsideTheDockMeansBeyondSixPoints) {
    // With the margin of 6 the dock covers 94 to 198 across and 94 to 506 along. The lower limits
    // still count as inside and the upper ones as outside.
    const Rect panel(100, 100, 92, 400);
    const std::vector<std::pair<Point, bool>> cases = {
        {{150, 300}, false}, {{94, 300}, false}, {{93.9, 300}, true},   {{197.9, 300}, false},
        {{198, 300}, true},  {{150, 94}, false}, {{150, 505.9}, false}, {{150, 506}, true},
    };
    for (const auto& [p, outside] : cases)
        EXPECT_EQ(DockLayout::isOutsideDock(p, panel), outside) << p.x << "," << p.y;
}

} // namespace
