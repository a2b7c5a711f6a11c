/*
 * Gives each dock edge its lowercase text and finds the edge again from that text; title and
 * fromRawValue both build on rawValue, so the spellings stand in one place.
 */
#include "model/DockEdge.h"

namespace DockEdges {

QString rawValue(DockEdge e) {
    switch (e) {
    case DockEdge::left:
        return QStringLiteral("left");
    case DockEdge::bottom:
        return QStringLiteral("bottom");
    case DockEdge::right:
        return QStringLiteral("right");
    case DockEdge::top:
        return QStringLiteral("top");
    }
    return {};
}

std::optional<DockEdge> fromRawValue(const QString& raw) {
    for (DockEdge e : allCases)
        if (rawValue(e) == raw)
            return e;
    return std::nullopt;
}

QString title(DockEdge e) {
    QString s = rawValue(e);
    // Indexing needs a non-empty string, which rawValue gives for the four named edges.
    s[0] = s[0].toUpper();
    return s;
}

bool vertical(DockEdge e) {
    return e == DockEdge::left || e == DockEdge::right;
}

} // namespace DockEdges
