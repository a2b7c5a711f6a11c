/*
 * Gives the panels' windows their shape, colours and window-system hints, choosing by the platform
 * and display server it finds. compositorRuns tells whether see-through painting can show;
 * paintPlate draws the plate either way, and roundedMask gives the same outline for cutting the
 * corners. The X functions share Qt's own connection and do nothing without it. No state is kept
 * here: each call asks afresh, and takeKeyboard's count lives on the window.
 */
#include "platform/PanelWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include <algorithm>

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

// The X window manager's name, from the window it names on the root.
QByteArray windowManagerName(Display* d) {
    const auto property = [d](Window w, const char* name, Atom type) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        QByteArray value;
        if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 256, False, type, &actual,
                               &format, &count, &after, &data) == Success &&
            data) {
            value = QByteArray(reinterpret_cast<const char*>(data),
                               qsizetype(count * unsigned(format) / 8));
            XFree(data);
        }
        return value;
    };
    const QByteArray check = property(DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() < qsizetype(sizeof(Window)))
        return {};
    return property(*reinterpret_cast<const Window*>(check.constData()), "_NET_WM_NAME",
                    XInternAtom(d, "UTF8_STRING", False));
}

} // namespace

namespace PanelWindow {

Qt::WindowFlags placementFlags() {
    Display* d = qtDisplay();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // One screen with such a name is enough to tell that the X server is XWayland.
    const bool xwayland = std::any_of(screens.begin(), screens.end(), [](const QScreen* s) {
        return s->name().startsWith(QLatin1String("XWAYLAND"));
    });
    if (!d || !xwayland)
        return {};
    const QByteArray wm = windowManagerName(d);
    if (wm == "Mutter" || wm == "GNOME Shell")
        return {};
    return Qt::X11BypassWindowManagerHint;
}

bool compositorRuns() {
    // A Wayland compositor composes every surface.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return true;
    Display* d = qtDisplay();
    if (!d)
        return false;
    // Each X screen has its own selection, _NET_WM_CM_S0 for screen 0, which a compositing manager
    // holds while it runs; an owner therefore means that one is there.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(d));
    return XGetSelectionOwner(d, XInternAtom(d, name.constData(), False)) != None;
}

bool takesOpacity() {
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

void paintPlate(QPainter& painter, const QRectF& rect, double radius, bool translucent,
                const QPalette& palette) {
    QColor colour = palette.color(translucent ? QPalette::Base : QPalette::Window);
    // 215 of 255 is about 84 percent opaque; the other plate keeps the palette's own alpha.
    if (translucent)
        colour.setAlpha(215);
    painter.setRenderHint(QPainter::Antialiasing);
    // An outline would reach past the rectangle by half its width.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(roundedPath(rect, radius));
}

QRegion roundedMask(const QRect& rect, double radius) {
    // A region holds whole pixels, so the curve is flattened to a polygon and its points are
    // rounded.
    return QRegion(roundedPath(rect, radius).toFillPolygon().toPolygon());
}

void takeKeyboard(QWindow* window) {
    // A new value each time, so that each asking is heard.
    if (window)
        window->setProperty(keyboardProperty, window->property(keyboardProperty).toInt() + 1);
}

void keepOnAllDesktops(WId window) {
    Display* d = qtDisplay();
    if (!d)
        return;
    const auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
    const long allDesktops = 0xFFFFFFFF;
    // For format 32 Xlib takes an array of C long, even where long has 64 bits, and sends the low
    // 32 of each; hence the long here and the Atom array below.
    XChangeProperty(d, window, atom("_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&allDesktops), 1);
    const Atom states[] = {atom("_NET_WM_STATE_STICKY"), atom("_NET_WM_STATE_SKIP_TASKBAR"),
                           atom("_NET_WM_STATE_SKIP_PAGER")};
    // Replacing sets the whole list, so a state written to this property earlier is gone after the
    // call.
    XChangeProperty(d, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 3);
    // Xlib buffers requests; flushing sends both changes now.
    XFlush(d);
}

} // namespace PanelWindow
