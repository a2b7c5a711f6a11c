#pragma once

#include "platform/Desktop.h"
#include "platform/linux/DragPasteboard.h"
#include "platform/linux/QtScreens.h"

#include <QObject>
#include <memory>
#include <optional>

class MountWatcher;

// The desktop of an X11 session (also XWayland); needs a QGuiApplication.
//
// Under XWayland the server sees the pointer only while it is over an X window: over a
// native window or the bare desktop there is no motion at all, and the server keeps the
// last position it saw. So the dock's reveal bands get clear override-redirect strips with
// auto-hide on (the compositor hands them the pointer above native windows; a click on
// one is not passed on, the dock comes in instead), and a pointer over no X window is
// `unseen`, away from the dock. During a press the program follows (the grip's drag), mutter
// goes on sending the pointer to the pressed window wherever it goes; sway gives it to
// whatever lies under it, and XWayland lets go of the button when it comes back over another
// X window. So then every side of every screen gets a strip too: the pressed window hears
// of the pointer reaching one before the release, and the drag ends there. A native drag
// moves no X pointer either; mutter (not sway) tells the X window under it, so the strips
// take drops (XdndAware), refuse them, and a drag's position on one is the pointer's until
// it leaves. Screens come from Qt; the pointer, the drag selection and the active window
// from a connection of its own to the X server, read on the main thread when the server has
// something to say, so a still pointer costs nothing.
//
// Pointer events, as measured under Xvfb with xdotool:
// - The RECORD extension sees every motion and button press the server processes, absolute
//   or not, over any window and during grabs, each with the pointer's root position and the
//   buttons held. When the server offers it, it is the only source, and following the pointer
//   takes no round trip to the server.
// - Without it, XI2 raw motion and raw button events on the root reach us wherever the
//   pointer is and even while another client grabs the pointer (a drag), but only for devices
//   that move relatively: real mice and XTEST relative moves (`xdotool mousemove_relative`).
//   XTEST absolute moves (`xdotool mousemove`, also VNC servers and input-sharing tools) give
//   no raw motion at all; XI_Motion selected on the root gets them only while the pointer is
//   over the bare root, since a window whose client wants motion takes the event first. These
//   events carry no position, so the pointer is asked for once per batch of them.
// Motions that queued up while we were busy are announced as one, the last; a move is
// announced only when the pointer's position differs from the last one announced.
class X11Desktop : public QObject, public Desktop {
    Q_OBJECT
public:
    explicit X11Desktop(QObject* parent = nullptr);
    ~X11Desktop() override;

    std::vector<ScreenInfo> screens() const override;
    double primaryBottom() const override;
    Point pointerLocation() const override;
    bool leftButtonHeld() const override;
    bool pointerOverBareDesktop() const override;
    long dragChangeCount() const override;
    bool dragHasFiles() const override;
    qint64 frontmostPid() const override;
    void watchEdges(const std::vector<Rect>& bands) override;
    void followPress(bool on) override;

    // The X server could be reached. Without it the pointer comes from Qt alone and there
    // are no pointer, drag or activation events.
    bool isConnected() const;

private:
    struct X11;

    void drain();
    void drainRecord();
    // Asks the server where the pointer is and announces it as moved.
    void pointerMoved();
    // `root` in the server's pixels; `time` the server's time of the event (0: now).
    void announce(PointerEvent::Kind kind, QPoint root, bool leftHeld, unsigned long time = 0);
    void selectionOwnerChanged(unsigned long owner, unsigned long time);
    void selectionConverted(unsigned long property, unsigned long time);
    void activeWindowChanged();
    qint64 activePid() const;

    std::unique_ptr<X11> x_;
    DragPasteboard drag_;
    qint64 frontmostPid_ = 0;
    std::optional<Point> lastMotion_;
    QtScreens screens_;
    std::unique_ptr<MountWatcher> mounts_;
};
