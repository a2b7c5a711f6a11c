#pragma once

#include "platform/Geometry.h"

#include <QString>
#include <functional>
#include <vector>

struct ScreenInfo {
    QString id; // stable while the screen is connected (the output's name)
    Rect frame;
    Rect visibleFrame;
    bool operator==(const ScreenInfo&) const = default;
};

// What the pointer did, with what the dock needs to know then, so that following the pointer
// never has to ask the window system again.
struct PointerEvent {
    // rightDown: a right press anywhere, which closes what the dock has open as a left one
    // does; it means nothing else to the dock.
    enum class Kind { moved, leftDown, rightDown };
    Kind kind = Kind::moved;
    Point point; // global coordinates
    bool leftHeld = false;
    // The drag pasteboard's change count as of the event: a drag that a press starts counts
    // after the press, even when the desktop heard of the drag first.
    long dragCount = 0;
};

// The desktop as the dock sees it: screens, the pointer, the drag pasteboard, the frontmost
// application and the events that change them. All positions in global coordinates.
class Desktop {
public:
    virtual ~Desktop() = default;

    // In the window system's order; the first is the primary screen.
    virtual std::vector<ScreenInfo> screens() const = 0;
    // The primary screen's bottom edge in Qt's top-left coordinates, where global y is 0:
    // what widgets convert their positions with (Coordinates::fromQt and toQt).
    virtual double primaryBottom() const = 0;
    // Where the pointer is; `unseen` while the window system cannot see it (XWayland over a
    // native window), which counts as away from everything of the dock.
    virtual Point pointerLocation() const = 0;
    static constexpr Point unseen{-1e9, -1e9};
    virtual bool leftButtonHeld() const = 0;
    // Nothing but the desktop lies under the pointer: no window that takes the pointer, of
    // this program or another, only the root or the window that draws the desktop itself.
    virtual bool pointerOverBareDesktop() const = 0;
    // Grows with every new drag.
    virtual long dragChangeCount() const = 0;
    // The drag under way carries file URLs.
    virtual bool dragHasFiles() const = 0;
    // A drag of files began after the drag pasteboard's change count was `count`.
    bool fileDragSince(long count) const { return dragChangeCount() != count && dragHasFiles(); }
    // Process id of the application owning the active window; 0 when unknown.
    virtual qint64 frontmostPid() const = 0;
    // Where the pointer resting brings the dock in and keeps it there, with auto-hide on
    // (none with it off). A desktop that sees the pointer everywhere needs nothing there; one that
    // does not (XWayland sees it only over X windows) puts something there that sees it.
    virtual void watchEdges(const std::vector<Rect>& bands) = 0;
    // While `on`, the program follows a press on a window of its own (the grip's drag) to any
    // side of any screen. A desktop that hears of the pointer there anyway needs nothing.
    virtual void followPress(bool on) { (void)on; }

    // Set by the single owner (the dock controller); called on the main thread.
    std::function<void(PointerEvent)> onPointer;
    std::function<void()> onScreensChanged;
    std::function<void()> onAppActivated;
    std::function<void()> onVolumesChanged;
};
