/*
 * Builds the application's font in a size that does not depend on the screen's dpi.
 */
#include "platform/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

namespace Fonts {
QFont system(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
    // At 96 dpi a size of 16 becomes 12 points, which Qt draws 16 pixels high.
    font.setPointSizeF(size * 72.0 / dpi);
    font.setWeight(weight);
    return font;
}
} // namespace Fonts
