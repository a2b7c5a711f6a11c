#pragma once

#include <QFont>

namespace Fonts {
// The system font at a size given in points of the layout (one point = one logical pixel),
// whatever the screen's font resolution.
QFont system(double size, QFont::Weight weight = QFont::Normal);
} // namespace Fonts
