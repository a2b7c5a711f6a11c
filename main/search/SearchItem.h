#pragma once

#include <QString>

// One folder or file the search index lists.
struct SearchItem {
    QString path;
    // The last path component.
    QString name;
    // `name` folded (NameFolding).
    QString folded;
    // Only for a folder that can be browsed into, not for a package.
    bool isFolder = false;
    bool operator==(const SearchItem&) const = default;
};
