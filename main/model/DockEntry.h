#pragma once

#include "model/Tag.h"

#include <QString>
#include <optional>
#include <vector>

// What the dock view draws for one tile.
struct DockEntry {
    QString path;
    bool pinned = false;
    bool open = false;
    bool front = false;
    bool available = true;
    bool isFolder = false;
    bool insideOpen = false;
    std::vector<Tag> tags;

    // The group identifier of a "group:" entry.
    std::optional<QString> groupID() const;
    bool operator==(const DockEntry&) const = default;
};
