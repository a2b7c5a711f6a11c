#pragma once

#include "model/Tag.h"

#include <QList>

class QPainter;
class QPixmap;
class QPointF;

// The small overlapping coloured dots that show an item's tags, and the colour swatches of
// the tag menus.
namespace TagDots {
// The width the dots of these tags take at diameter d.
double dotsWidth(const QList<Tag>& tags, double d);
// Draws up to three dots, the last coloured tags, with their top left at `at`.
void drawDots(QPainter& painter, const QList<Tag>& tags, const QPointF& at, double d);
// A 12 × 12 circle of the colour; an outline for no colour.
QPixmap swatch(int color);
} // namespace TagDots
