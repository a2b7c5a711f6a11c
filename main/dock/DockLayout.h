#pragma once

#include "model/DockEntry.h"
#include "platform/Geometry.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>
#include <optional>
#include <utility>
#include <vector>

// The arithmetic of the dock's content, free of widgets: how long the dock is, how far its
// tiles shrink, where every piece goes along the dock (flipped view coordinates), and where
// a drag would land. Tiles that still do not fit at the smallest scale scroll between the
// search field and the grip, which stay in place. The dock view owns one and applies its
// frames.
class DockLayout {
public:
    static constexpr double pad = 8;
    static constexpr double dividerLen = 13;
    static constexpr double gripLen = 18;
    static constexpr double separatorBase = 16;
    // Grown by this much on every side, the panel still counts as the dock for a tile drop.
    static constexpr double dropMargin = 6;
    // A drag this close to either end of scrolling tiles, or beyond it, scrolls them.
    static constexpr double scrollZone = 24;

    struct Slot {
        double start = 0;
        double len = 0;
        bool operator==(const Slot&) const = default;
    };
    // Half-open: lower included, upper excluded.
    struct Range {
        double lower = 0;
        double upper = 0;
        bool contains(double c) const { return c >= lower && c < upper; }
        bool operator==(const Range&) const = default;
    };
    struct Frames {
        std::optional<QRectF> searchField;
        std::optional<QRectF> hint;
        // Tile key and frame, in display order; the dragged tile has none.
        std::vector<std::pair<QString, QRectF>> tiles;
        std::optional<QRectF> divider;
        QRectF grip;
        // Where tiles show when they scroll; each is cut to it (see shownPart).
        std::optional<Range> band;
    };
    // A tile as the drop search sees it.
    struct TileSpot {
        QString path;
        QRectF frame;
        bool pinned = false;
        bool hidden = false;
    };

    bool vertical = true;
    std::vector<DockEntry> entries;
    double scale = 1;
    std::optional<int> gapIndex;
    std::optional<QString> draggedPath;
    // How far the tiles are scrolled; layout() keeps it within reach.
    double offset = 0;
    // Written by layout().
    std::vector<Slot> keptSlots;
    std::optional<Range> gapRange;
    std::optional<Range> band;
    double maxOffset = 0;

    // "k:" + path for a pinned entry, "o:" + path otherwise.
    static QString key(const DockEntry& entry);
    // Pinned entries without the dragged one; separators included.
    std::vector<DockEntry> kept() const;
    std::vector<DockEntry> openOnly() const;
    double baseTile() const { return vertical ? 74 : 84; }
    double tileLen() const;
    double separatorLen() const;

    // Sets `scale` for the usable edge length and returns the dock's length.
    double fit(double maxLength, bool showSearch, double size);
    // Frames for a view of the given size; records keptSlots and gapRange.
    Frames layout(QSizeF bounds, bool showSearch);
    // The kept-list index a drop at `c` (along the dock) would insert at. Beyond the
    // scrolling tiles, it is the nearest one that shows.
    int slot(double c) const;
    // Whether `c` (along the dock) is where tiles show: not over the search field or the
    // grip while tiles scroll.
    bool showsTilesAt(double c) const;
    // The part of a frame from the last layout that shows; empty when none does.
    QRectF shownPart(const QRectF& frame) const;
    // Scrolls by `delta` within reach; false when nothing moved. Lay out again after it.
    bool scrollBy(double delta);
    // Scrolls just far enough for a tile's frame from the last layout to show whole; false
    // when it already did.
    bool scrollToShow(const QRectF& frame);
    // Which way a drag at `c` scrolls the tiles: −1 towards the start, 1 towards the end,
    // 0 not at all (not near an end, or already there).
    int dragScrollDirection(double c) const;

    // Index into `tiles` of the tile that `internal` (a dragged dock item) or dragged files
    // would be dropped onto; only the middle half of a tile counts.
    static std::optional<std::size_t> dropTarget(const std::vector<TileSpot>& tiles, QPointF p,
                                                 bool vertical,
                                                 const std::optional<QString>& internal);
    // The action offered to a file drag from elsewhere. Never move: the source would delete
    // what the dock only refers to.
    static Qt::DropAction preferredFileAction(Qt::DropActions possible);
    static bool isOutsideDock(Point screenPoint, const Rect& panelFrame);

private:
    QRectF along(double pos, double len, QSizeF bounds) const;
};
