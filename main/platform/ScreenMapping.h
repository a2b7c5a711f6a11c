#pragma once

#include "platform/Desktop.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

// One screen as Qt reports it: logical geometry and the factor to the window system's pixels.
struct QtScreen {
    QString name;
    QRect geometry;
    QRect availableGeometry;
    double devicePixelRatio = 1;
};

// The bridge between Qt's screens (top-left origin, logical pixels) and the desktop's global
// space (bottom-left of the primary screen, y up).
namespace ScreenMapping {

// The application's screens, primary first; empty without a QGuiApplication.
std::vector<QtScreen> current();

// The primary (first) screen's bottom edge in Qt coordinates; 0 without screens.
double primaryBottom(const std::vector<QtScreen>& screens);

// The screens in global coordinates, in the same order.
std::vector<ScreenInfo> toScreenInfos(const std::vector<QtScreen>& screens);

// A root-window position in the window system's pixels, in global coordinates. Qt keeps
// each screen's top-left corner and divides the distance from it by the screen's ratio.
Point fromNative(QPoint native, const std::vector<QtScreen>& screens);

} // namespace ScreenMapping
