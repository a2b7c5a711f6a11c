#include "platform/linux/DesktopBackend.h"

#include "platform/linux/WaylandDesktop.h"
#include "platform/linux/X11Desktop.h"

#include <QGuiApplication>

namespace DesktopBackend {

QString choose() {
    QByteArray wish = qgetenv("TENVO_DOCK_BACKEND");
    // Qt's Wayland platform asked for by itself needs what the native backend needs.
    if (wish.isEmpty() && qgetenv("QT_QPA_PLATFORM").startsWith("wayland"))
        wish = "wayland";
    // sway and KWin (a Plasma session says KDE) are where the native backend was tried and
    // does more than XWayland can (drags from native programs, the grip across outputs);
    // elsewhere X11 stays the default until tried.
    const bool onKde = qEnvironmentVariable("XDG_CURRENT_DESKTOP")
                           .split(QLatin1Char(':'))
                           .contains(QLatin1String("KDE"));
    const bool tried = wish.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                       (!qEnvironmentVariableIsEmpty("SWAYSOCK") || onKde);
    QString problem;
    if (wish == "wayland" || tried) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && WaylandDesktop::available()) {
            qputenv("QT_QPA_PLATFORM", "wayland");
            qputenv("QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "1");
            // Else Qt moves every window without a parent to its screen's corner.
            qputenv("QT_WAYLAND_DISABLE_FIXED_POSITIONS", "1");
            return {};
        }
        // Only a wish that cannot be met is worth a word; a default falls back quietly.
        if (wish == "wayland")
            problem = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                          ? QStringLiteral("no Wayland display (WAYLAND_DISPLAY is not set)")
                          : QStringLiteral("the compositor offers no layer surfaces "
                                           "(zwlr_layer_shell_v1)");
    } else if (!wish.isEmpty() && wish != "x11") {
        problem = QStringLiteral("TENVO_DOCK_BACKEND is %1, not x11 or wayland")
                      .arg(QString::fromLocal8Bit(wish));
    }
    if (!wish.isEmpty() || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return problem.isEmpty() ? problem : problem + QStringLiteral("; running on X11");
}

std::unique_ptr<Desktop> make() {
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return std::make_unique<WaylandDesktop>();
    return std::make_unique<X11Desktop>();
}

} // namespace DesktopBackend
