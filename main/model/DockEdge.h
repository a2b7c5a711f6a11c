#pragma once

#include <QString>
#include <array>
#include <optional>

enum class DockEdge { left, bottom, right, top };

namespace DockEdges {
inline constexpr std::array<DockEdge, 4> allCases{DockEdge::left, DockEdge::bottom, DockEdge::right,
                                                  DockEdge::top};
QString rawValue(DockEdge e);
std::optional<DockEdge> fromRawValue(const QString& raw);
// The raw value with its first letter capitalised.
QString title(DockEdge e);
// Left and right docks are vertical strips.
bool vertical(DockEdge e);
} // namespace DockEdges
