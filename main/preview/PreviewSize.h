#pragma once

#include "platform/Geometry.h"

#include <optional>

class Defaults;

// The preview panel's size: its design size, its smallest size, and the size the user left it
// at, kept under "previewWidth" and "previewHeight".
namespace PreviewSize {
inline constexpr Size design{540, 470};
inline constexpr Size minimum{440, 340};

// The stored size when both sides reach the minimum, else the design size for both.
Size saved(const Defaults& defaults);
void store(Defaults& defaults, Size size);
// The size that leaves 12 points to spare in `rect`, never larger than `current`; absent when
// that is the current size.
std::optional<Size> fitted(Size current, const Rect& rect);
} // namespace PreviewSize
