#pragma once

#include "model/DockEntry.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Builds the dock's tiles: one per kept item, then (when shown) one per folder open in the
// file manager that is not kept.
namespace DockEntries {

struct Sources {
    QStringList kept;
    QStringList openPaths;
    std::optional<QString> frontPath;
    bool showOpenFolders = true;
    // The items of a group; empty for a missing group.
    std::function<QStringList(const QString& groupID)> groupItems;
    std::function<std::vector<Tag>(const QString& path)> readTags;
};

std::vector<DockEntry> build(const Sources& sources);

} // namespace DockEntries
