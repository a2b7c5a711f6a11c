/*
 * Fills one rectangle, rounded and translucent only if the primary screen is 32 bits deep, which
 * is taken to mean that windows can have an alpha channel.
 */
#include "platform/DarkSurface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace DarkSurface {

bool compositing() {
    // Having no screen counts as not compositing.
    return QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->depth() == 32;
}

void paint(QPainter& painter, const QRectF& rect, double radius, double alpha) {
    const bool translucent = compositing();
    QColor base(40, 40, 42);
    base.setAlphaF(translucent ? alpha : 1.0);
    QPainterPath path;
    path.addRoundedRect(rect, translucent ? radius : 0, translucent ? radius : 0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, base);
}

} // namespace DarkSurface
