/*
 * Paints a row of tags as small overlapping discs, and a single colour as a swatch pixmap.
 * dotsWidth() and drawDots() both choose their tags through shownTags() and use the same step, so
 * the measured width follows the painted spacing. Colour numbers below 1 get no dot in a row, and
 * an empty ring as a swatch.
 */
#include "tags/TagDots.h"

#include "tags/Tags.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>

namespace {

constexpr int maxDots = 3;
// Each dot starts this fraction of a diameter after the previous one, so they overlap.
constexpr double step = 0.55;

QList<Tag> shownTags(const QList<Tag>& tags) {
    QList<Tag> colored;
    for (const Tag& t : tags)
        if (t.color > 0)
            colored.append(t);
    // Keeps the last three coloured tags: five give mid(2), while two give -1, which max() raises
    // to 0 so both stay.
    return colored.mid(std::max<qsizetype>(0, colored.size() - maxDots));
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

namespace TagDots {

double dotsWidth(const QList<Tag>& tags, double d) {
    const qsizetype n = shownTags(tags).size();
    // Three dots of diameter 10 take 2 * 10 * 0.55 + 10 = 21; the ring's outer half is not
    // counted.
    return n == 0 ? 0 : double(n - 1) * d * step + d;
}

void drawDots(QPainter& painter, const QList<Tag>& tags, const QPointF& at, double d) {
    const QList<Tag> shown = shownTags(tags);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The window-coloured ring keeps overlapping dots apart.
    painter.setPen(QPen(withAlpha(QGuiApplication::palette().color(QPalette::Window), 0.9),
                        std::max(1.0, 0.125 * d)));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        painter.setBrush(Tags::nsColor(shown[i].color));
        painter.drawEllipse(QRectF(at.x() + double(i) * d * step, at.y(), d, d));
    }
    painter.restore();
}

QPixmap swatch(int color) {
    constexpr int side = 12;
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // Sized in device pixels: a ratio of 2 gives 24 by 24, still painted in 12 by 12 units.
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF oval(1, 1, side - 2, side - 2);
    if (color < 1) {
        // Half the text colour, as secondary labels are drawn.
        p.setPen(QPen(withAlpha(QGuiApplication::palette().color(QPalette::WindowText), 0.5), 1));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so the ring's outer edge spans 1 to 11 like the filled
        // dot.
        p.drawEllipse(oval.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(Tags::nsColor(color));
        p.drawEllipse(oval);
    }
    return pixmap;
}

} // namespace TagDots
