#pragma once

#include "platform/Desktop.h"
#include "platform/linux/QtScreens.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <memory>
#include <optional>

class EdgeSensors;
class LayerWindows;
class MountWatcher;
class QWindow;

// The desktop of a Wayland session whose compositor offers layer surfaces (KDE Plasma,
// sway and other wlroots compositors, Hyprland), with Qt on its Wayland platform.
//
// A Wayland client sees the pointer only over its own surfaces. So the pointer is known
// while it is over one of the program's windows (their own enter, motion and leave) or over
// an edge sensor (EdgeSensors: clear layer surfaces on the bands watchEdges asks for, with
// auto-hide on); elsewhere it is `unseen`, away from the dock. Nothing runs while it is
// elsewhere. The program's floating windows become layer surfaces (LayerWindows). Screens
// come from Qt, which reads wl_output and xdg-output: Qt's global coordinates are the
// compositor's logical ones. A drag is seen only while it passes over a sensor (each time
// it comes onto one it counts as new), and there is no active window to follow: the
// frontmost application is unknown.
class WaylandDesktop : public QObject, public Desktop {
public:
    explicit WaylandDesktop(QObject* parent = nullptr);
    ~WaylandDesktop() override;

    // Whether the session's compositor offers layer surfaces; asks it on a connection of
    // its own, so it needs no application.
    static bool available();

    std::vector<ScreenInfo> screens() const override;
    double primaryBottom() const override;
    Point pointerLocation() const override;
    bool leftButtonHeld() const override;
    bool pointerOverBareDesktop() const override;
    long dragChangeCount() const override;
    bool dragHasFiles() const override;
    qint64 frontmostPid() const override;
    void watchEdges(const std::vector<Rect>& bands) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeMenus();
    // `at` in Qt's global coordinates.
    void announce(PointerEvent::Kind kind, QPointF at);

    QtScreens screens_;
    std::unique_ptr<LayerWindows> windows_;
    std::unique_ptr<EdgeSensors> sensors_;
    std::unique_ptr<MountWatcher> mounts_;
    std::vector<Rect> watched_;
    // Where the pointer was last seen over a sensor, and over a window of ours, while it is
    // there (Qt's coordinates).
    std::optional<QPointF> overSensor_;
    std::optional<QPointF> overWindow_;
    QPointer<QWindow> entered_;
    // The window a press began in, with where it was, globally and in the window.
    struct Grab {
        QPointer<QWindow> window;
        QPointF global;
        QPointF local;
    };
    std::optional<Grab> grab_;
    bool leftHeld_ = false;
    long dragCount_ = 0;
    bool dragHasFiles_ = false;
    std::optional<Point> lastMotion_;
};
