/*
 * Converts Qt's y-down screen rectangles and native pixel positions into y-up global coordinates.
 * The conversions flip around the value of primaryBottom, which reads the front of the list, so
 * the primary screen must stay first.
 */
#include "platform/ScreenMapping.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenMapping {

std::vector<QtScreen> current() {
    std::vector<QtScreen> result;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        QtScreen screen{s->name(), s->geometry(), s->availableGeometry(), s->devicePixelRatio()};
        if (s == primary)
            result.insert(result.begin(), screen);
        else
            result.push_back(screen);
    }
    return result;
}

double primaryBottom(const std::vector<QtScreen>& screens) {
    if (screens.empty())
        return 0;
    const QRect& g = screens.front().geometry;
    // Not QRect::bottom(), which is one less: y 0 and height 1080 give 1080 here, not 1079.
    return g.y() + g.height();
}

std::vector<ScreenInfo> toScreenInfos(const std::vector<QtScreen>& screens) {
    const double bottom = primaryBottom(screens);
    std::vector<ScreenInfo> infos;
    for (const QtScreen& s : screens)
        infos.push_back({s.name, Coordinates::fromQt(QRectF(s.geometry), bottom),
                         Coordinates::fromQt(QRectF(s.availableGeometry), bottom)});
    return infos;
}

Point fromNative(QPoint native, const std::vector<QtScreen>& screens) {
    // A position on no screen keeps this unscaled value.
    QPointF logical = native;
    for (const QtScreen& s : screens) {
        const QPoint origin = s.geometry.topLeft();
        // Only the size is scaled: at origin x 1920, width 1000 and ratio 2, native x 1920 to 3919
        // match, and 2120 becomes 1920 + 200 / 2 = 2020.
        const QRect pixels(origin, (QSizeF(s.geometry.size()) * s.devicePixelRatio).toSize());
        if (pixels.contains(native)) {
            logical = QPointF(origin) + QPointF(native - origin) / s.devicePixelRatio;
            break;
        }
    }
    return Coordinates::fromQt(logical, primaryBottom(screens));
}

} // namespace ScreenMapping
