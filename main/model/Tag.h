#pragma once

#include <QString>

// A Finder tag: its name and colour number 0 (none) to 7.
struct Tag {
    QString name;
    int color = 0;
    bool operator==(const Tag&) const = default;
};
