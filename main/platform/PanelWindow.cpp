#include "platform/PanelWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Qt's own connection to the X server; none on other platforms (tests run offscreen).
Display* qtDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

QPainterPath roundedPath(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

} // namespace

namespace PanelWindow {

bool compositorRuns() {
    Display* d = qtDisplay();
    if (!d)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(d));
    return XGetSelectionOwner(d, XInternAtom(d, name.constData(), False)) != None;
}

void paintPlate(QPainter& painter, const QRectF& rect, double radius, bool translucent,
                const QPalette& palette) {
    QColor colour = palette.color(translucent ? QPalette::Base : QPalette::Window);
    if (translucent)
        colour.setAlpha(215);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(roundedPath(rect, radius));
}

QRegion roundedMask(const QRect& rect, double radius) {
    return QRegion(roundedPath(rect, radius).toFillPolygon().toPolygon());
}

void keepOnAllDesktops(WId window) {
    Display* d = qtDisplay();
    if (!d)
        return;
    const auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
    const long allDesktops = 0xFFFFFFFF;
    XChangeProperty(d, window, atom("_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&allDesktops), 1);
    const Atom states[] = {atom("_NET_WM_STATE_STICKY"), atom("_NET_WM_STATE_SKIP_TASKBAR"),
                           atom("_NET_WM_STATE_SKIP_PAGER")};
    XChangeProperty(d, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 3);
    XFlush(d);
}

} // namespace PanelWindow
