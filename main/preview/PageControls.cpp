/*
 * Works out, without touching a widget, what the page controls show and which page a turn reaches.
 */
#include "preview/PageControls.h"

#include <algorithm>

PageControls PageControls::of(int current, int count) {
    if (count < 2)
        return {};
    return {true, QStringLiteral("Page %1 of %2").arg(current + 1).arg(count), current > 0,
            current < count - 1};
}

std::optional<int> PageControls::turn(int base, int delta, int count) {
    // With 0 pages target is −1, so base 0 goes nowhere.
    int target = std::min(base + delta, count - 1);
    if (target < 0) {
        if (base == 0)
            return std::nullopt;
        target = 0;
    }
    if (target == base)
        return std::nullopt;
    return target;
}
