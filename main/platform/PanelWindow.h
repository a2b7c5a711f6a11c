#pragma once

#include <qnamespace.h>
#include <qwindowdefs.h>

class QPainter;
class QPalette;
class QRectF;
class QRect;
class QRegion;
class QWindow;

// What the dock panel and the floating panels share as windows: a rounded plate, see-through
// where a compositor runs and otherwise opaque with its corners cut away by a mask, on every
// virtual desktop and out of taskbars and pagers.
namespace PanelWindow {
// The flags the panels' windows add to their own: under XWayland, where the X window
// manager is not mutter's (wlroots' tiles ordinary windows), override-redirect, so that they
// stay where they are put.
Qt::WindowFlags placementFlags();
// A compositing manager runs (it owns _NET_WM_CM_S<screen>, or Qt runs on Wayland); false
// on other platforms.
bool compositorRuns();
// The window system takes a window's opacity: X11 does (shown where a compositor runs); Qt on
// Wayland does not, and says so on every change.
bool takesOpacity();
// Fills `rect` with the panel's plate in the colours of `palette`: its base colour see-through
// when `translucent`, else its window colour; rounded corners of `radius`.
void paintPlate(QPainter& painter, const QRectF& rect, double radius, bool translucent,
                const QPalette& palette);
// The plate's shape, for a window mask where nothing can be see-through.
QRegion roundedMask(const QRect& rect, double radius);
// Asks for the keyboard for `window`, which has just been activated: where activating a
// window gives it nothing (a layer surface on Wayland), the desktop watches this property of
// the window and asks the compositor.
inline constexpr char keyboardProperty[] = "tenvoTakesKeyboard";
void takeKeyboard(QWindow* window);
// Sticky and skipped by taskbars and pagers. A window manager drops these when the window
// is withdrawn: call before every map.
void keepOnAllDesktops(WId window);
} // namespace PanelWindow
