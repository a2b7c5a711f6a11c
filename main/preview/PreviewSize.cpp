/*
 * Reads and writes the panel's width and height in the defaults, and shrinks a size to fit a
 * rectangle.
 */
#include "preview/PreviewSize.h"

#include "platform/Defaults.h"

#include <QStringLiteral>
#include <algorithm>

namespace PreviewSize {

namespace {
const QString widthKey = QStringLiteral("previewWidth");
const QString heightKey = QStringLiteral("previewHeight");
} // namespace

Size saved(const Defaults& defaults) {
    const Size s{defaults.doubleForKey(widthKey), defaults.doubleForKey(heightKey)};
    // A stored 500 by 300 fails on height, so both sides come from design.
    if (s.width >= minimum.width && s.height >= minimum.height)
        return s;
    return design;
}

void store(Defaults& defaults, Size size) {
    defaults.set(widthKey, size.width);
    defaults.set(heightKey, size.height);
}

std::optional<Size> fitted(Size current, const Rect& rect) {
    // A rect of 600 by 400 turns 540 by 470 into 540 by 388.
    const Size s{std::min(current.width, rect.width() - 12),
                 std::min(current.height, rect.height() - 12)};
    if (s == current)
        return std::nullopt;
    return s;
}

} // namespace PreviewSize
