#pragma once

class QPainter;
class QRectF;

// The dark, rounded surface of the dock's small windows (hover label, messages): translucent
// with rounded corners where a compositor runs, opaque and square where windows cannot be
// see-through.
namespace DarkSurface {
bool compositing();
// Fills `rect` with the surface; `alpha` and `radius` apply only with a compositor.
void paint(QPainter& painter, const QRectF& rect, double radius, double alpha);
} // namespace DarkSurface
