/*
 * Turns the entry list into positions along the dock. fit picks the scale and total length, then
 * layout reads that scale to place the pieces and records the slots, gap, band and scroll reach.
 * The hit tests and scroll helpers answer from that record, so they describe the last layout, and
 * a scroll changes only the offset until layout runs again. The drop target, file action and
 * outside checks are static and work from their arguments alone.
 */
#include "dock/DockLayout.h"

#include "model/FolderStore.h"

#include <algorithm>

namespace {
bool isGroupEntry(const QString& path) {
    DockEntry entry;
    entry.path = path;
    return entry.groupID().has_value();
}
} // namespace

QString DockLayout::key(const DockEntry& entry) {
    // The prefix keeps a pinned and an open entry with the same path apart.
    return (entry.pinned ? QStringLiteral("k:") : QStringLiteral("o:")) + entry.path;
}

std::vector<DockEntry> DockLayout::kept() const {
    std::vector<DockEntry> result;
    // With no drag, draggedPath is empty and compares unequal to every path, so all pinned entries
    // stay.
    for (const DockEntry& e : entries)
        if (e.pinned && e.path != draggedPath)
            result.push_back(e);
    return result;
}

std::vector<DockEntry> DockLayout::openOnly() const {
    std::vector<DockEntry> result;
    for (const DockEntry& e : entries)
        if (!e.pinned)
            result.push_back(e);
    return result;
}

double DockLayout::tileLen() const {
    // Rounded per tile, just as fit rounds before multiplying by the count; if the two differed,
    // the tiles would drift from the length fit returned.
    return roundHalfAway(baseTile() * scale);
}

double DockLayout::separatorLen() const {
    return roundHalfAway(separatorBase * scale);
}

double DockLayout::fit(double maxLength, bool showSearch, double size) {
    const std::vector<DockEntry> k = kept();
    const auto separators = std::count_if(
        k.begin(), k.end(), [](const DockEntry& e) { return FolderStore::isSeparator(e.path); });
    const double q = double(separators);
    // The gap takes a full tile, standing in for whatever would be dropped there.
    const double t = double(k.size()) - q + (gapIndex ? 1 : 0);
    const double o = double(openOnly().size());

    // Start of the tiles, grip and trailing pad.
    double base = showSearch ? (vertical ? 68 : 210) : 34;
    if (k.empty() && !gapIndex)
        base += vertical ? 52 : 104;
    // The divider belongs to the fixed part because it does not shrink with the scale.
    if (o > 0)
        base += dividerLen;

    const double m = t + o;
    const double s = separatorBase * q + baseTile() * m;
    // Nothing to scale, and the division below would be by zero.
    if (s <= 0) {
        scale = size;
        return base;
    }
    // Vertical with search, 10 tiles, size 1 and 800 available: 68 + 740 is too long, so the scale
    // is 732 / 740, a tile rounds to 73 and the dock is 798 long. The floor of 0.45 is relative to
    // size.
    scale = maxLength >= base + s * size ? size
                                         : size * std::max(0.45, (maxLength - base) / (s * size));
    // At the floor the tiles can exceed maxLength; the cap holds the dock to it and layout makes
    // the rest scroll.
    return std::min(maxLength, base + m * roundHalfAway(scale * baseTile()) +
                                   q * roundHalfAway(scale * separatorBase));
}

QRectF DockLayout::along(double pos, double len, QSizeF bounds) const {
    return vertical ? QRectF(0, pos, bounds.width(), len) : QRectF(pos, 0, len, bounds.height());
}

DockLayout::Frames DockLayout::layout(QSizeF bounds, bool showSearch) {
    Frames f;
    const double w = bounds.width(), h = bounds.height();
    double pos = pad;
    if (showSearch) {
        f.searchField = vertical ? QRectF(6, 12, w - 12, 22) : QRectF(12, (h - 22) / 2, 162, 22);
        // These starts, plus the pad and grip at the end, make up the base in fit: 42 + 26 = 68
        // and 184 + 26 = 210. Change them together.
        pos = vertical ? 42 : 184;
    }

    const std::vector<DockEntry> k = kept();
    if (k.empty() && !gapIndex) {
        if (vertical) {
            f.hint = QRectF(6, pos, w - 12, 52).adjusted(0, 7, 0, -7);
            pos += 52;
        } else {
            f.hint = QRectF(pos, 6, 104, h - 12).adjusted(6, 22, -6, -22);
            pos += 104;
        }
    }

    const double tile = tileLen();
    const std::vector<DockEntry> open = openOnly();
    double content = gapIndex ? tile : 0;
    for (const DockEntry& e : k)
        content += FolderStore::isSeparator(e.path) ? separatorLen() : tile;
    if (!open.empty())
        content += dividerLen + double(open.size()) * tile;
    // At the smallest scale the tiles may still be longer than the dock: they scroll
    // between the search field and the grip.
    const double bandEnd = (vertical ? h : w) - pad - gripLen;
    band.reset();
    maxOffset = 0;
    // Twenty tiles of 33 from 42 in a dock 600 long need 660, but the band ends at 574, so
    // maxOffset is 128.
    if (pos + content > bandEnd) {
        band = Range{pos, bandEnd};
        maxOffset = pos + content - bandEnd;
    }
    // Clamped on each layout, since tiles may have gone or the dock grown; when everything fits,
    // maxOffset is 0 and the offset returns to 0.
    offset = std::clamp(offset, 0.0, maxOffset);
    f.band = band;
    // From here on positions include the scroll, so frames and slots can lie outside the band.
    pos -= offset;

    keptSlots.clear();
    gapRange.reset();
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (gapIndex && std::size_t(*gapIndex) == i) {
            gapRange = Range{pos, pos + tile};
            pos += tile;
        }
        const double len = FolderStore::isSeparator(k[i].path) ? separatorLen() : tile;
        f.tiles.emplace_back(key(k[i]), along(pos, len, bounds));
        keptSlots.push_back({pos, len});
        pos += len;
    }
    // An index at or past the end puts the gap after the last kept tile, before the divider.
    if (gapIndex && std::size_t(*gapIndex) >= k.size()) {
        gapRange = Range{pos, pos + tile};
        pos += tile;
    }

    if (!open.empty()) {
        const double line = pos + dividerLen / 2 - 1;
        if (showsTilesAt(line))
            f.divider = vertical ? QRectF(16, line, w - 32, 1) : QRectF(line, 16, 1, h - 32);
        // The divider's space is taken even when its line is scrolled out of sight.
        pos += dividerLen;
        for (const DockEntry& e : open) {
            f.tiles.emplace_back(key(e), along(pos, tile, bounds));
            pos += tile;
        }
    }

    // While tiles scroll the grip stays at the end of the band; otherwise it directly follows the
    // last tile.
    f.grip = along(band ? bandEnd : pos, gripLen, bounds);
    return f;
}

bool DockLayout::showsTilesAt(double c) const {
    return !band || band->contains(c);
}

QRectF DockLayout::shownPart(const QRectF& frame) const {
    if (!band)
        return frame;
    const QRectF shown =
        vertical ? QRectF(frame.left(), band->lower, frame.width(), band->upper - band->lower)
                 : QRectF(band->lower, frame.top(), band->upper - band->lower, frame.height());
    const QRectF part = frame & shown;
    // Tiles wholly outside the band, or only touching its edge, give an empty rectangle.
    return part.isValid() ? part : QRectF();
}

bool DockLayout::scrollBy(double delta) {
    const double next = std::clamp(offset + delta, 0.0, maxOffset);
    if (next == offset)
        return false;
    offset = next;
    return true;
}

bool DockLayout::scrollToShow(const QRectF& frame) {
    if (!band)
        return false;
    const double start = vertical ? frame.top() : frame.left();
    const double end = vertical ? frame.bottom() : frame.right();
    // The start is checked first, so a tile straddling both ends is aligned by its start. With a
    // band of 42 to 772, a tile at 750 to 823 scrolls by 51.
    if (start < band->lower)
        return scrollBy(start - band->lower);
    if (end > band->upper)
        return scrollBy(end - band->upper);
    return false;
}

int DockLayout::dragScrollDirection(double c) const {
    if (!band)
        return 0;
    // Positions beyond the band count too, so a drag over the search field keeps scrolling until
    // the offset reaches 0.
    if (c < band->lower + scrollZone && offset > 0)
        return -1;
    if (c >= band->upper - scrollZone && offset < maxOffset)
        return 1;
    return 0;
}

int DockLayout::slot(double c) const {
    if (band)
        c = std::clamp(c, band->lower, band->upper - 1);
    // Inside the open gap the gap stays put, so the tiles do not oscillate.
    if (gapIndex && gapRange && gapRange->contains(c))
        return *gapIndex;
    // The midpoint of a tile decides: with a slot at 50 of length 74, a drop before 87 goes in
    // front of it, and from 87 on after it. With no slots the answer is 0.
    for (std::size_t i = 0; i < keptSlots.size(); ++i)
        if (c < keptSlots[i].start + keptSlots[i].len * 0.5)
            return int(i);
    return int(keptSlots.size());
}

std::optional<std::size_t> DockLayout::dropTarget(const std::vector<TileSpot>& tiles, QPointF p,
                                                  bool vertical,
                                                  const std::optional<QString>& internal) {
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TileSpot& t = tiles[i];
        if (!t.pinned || t.hidden || FolderStore::isSeparator(t.path))
            continue;
        const QRectF& r = t.frame;
        if (!(p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom()))
            continue;
        const double start = vertical ? r.top() : r.left();
        const double len = vertical ? r.height() : r.width();
        const double c = vertical ? p.y() : p.x();
        // For a tile starting at 100 and 74 long, only positions between 118.5 and 155.5 count,
        // leaving the outer quarters for dropping between tiles.
        const bool middle = start + 0.25 * len < c && c < start + 0.75 * len;
        const bool tileIsGroup = isGroupEntry(t.path);
        // A dragged dock item may land on any other kept tile, unless it is itself a group or
        // separator; dragged files are accepted by groups only.
        const bool accepts = internal ? *internal != t.path && !isGroupEntry(*internal) &&
                                            !FolderStore::isSeparator(*internal)
                                      : tileIsGroup;
        if (middle && accepts)
            return i;
        // The first tile under the point settles the answer, so later ones are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

Qt::DropAction DockLayout::preferredFileAction(Qt::DropActions possible) {
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    // Reached when the source offers neither link nor copy, for example only a move; the drag is
    // then refused.
    return Qt::IgnoreAction;
}

bool DockLayout::isOutsideDock(Point screenPoint, const Rect& panelFrame) {
    // A negative inset grows the frame: with its left edge at 100, a point at 95 within the
    // panel's height is still inside.
    return !panelFrame.insetBy(-dropMargin, -dropMargin).contains(screenPoint);
}
