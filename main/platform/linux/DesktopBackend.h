#pragma once

#include <QString>
#include <memory>

class Desktop;

// Which window system the dock runs on. X11 (XWayland in a Wayland session) unless
// TENVO_DOCK_BACKEND=wayland asks for the native Wayland backend and the compositor offers
// layer surfaces; TENVO_DOCK_BACKEND=x11 forces X11.
namespace DesktopBackend {

// Chooses before the application is made, and sets what Qt reads at its start to match
// (QT_QPA_PLATFORM and the Wayland platform's settings). An explicit QT_QPA_PLATFORM is kept
// unless a backend is asked for; one naming Qt's Wayland platform asks for the native
// backend. Returns why a wish could not be met, else nothing.
QString choose();

// The desktop of the platform Qt runs on; needs the application.
std::unique_ptr<Desktop> make();

} // namespace DesktopBackend
