#pragma once

#include <QString>
#include <optional>

// The page buttons and "Page 2 of 5" under a preview, and where a page turn goes.
struct PageControls {
    bool shown = false;
    QString text;
    bool previous = false;
    bool next = false;
    bool operator==(const PageControls&) const = default;

    // For page `current` (from 0) of `count`; hidden for fewer than two pages.
    static PageControls of(int current, int count);
    // The page one turn of `delta` (−1 or +1) away from `base`, kept inside the document;
    // absent when the turn goes nowhere.
    static std::optional<int> turn(int base, int delta, int count);
};
