#pragma once

#include "dock/DockController.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

#include <functional>
#include <optional>
#include <vector>

class Defaults;
class DockMover;
class Settings;
struct EdgeHit;

// Decides when the dock is on screen: with auto-hide it comes in after the pointer rests at
// the dock's edge of a screen (an outer edge or a seam to the next screen) and slides out
// once the pointer has stayed away for the hide delay, unless something of the dock is in
// use. It places the panel on its screen.
class DockVisibility {
public:
    // What the hub does around showing and hiding.
    struct Hooks {
        // Before the dock comes in: what it shows is brought up to date.
        std::function<void()> willShow;
        // The dock was shown or taken away.
        std::function<void()> shownChanged;
        // The dock starts sliding out.
        std::function<void()> hiding;
        // Something other than the dock's own drags and menus is in use (a browser panel,
        // the search), so the dock stays.
        std::function<bool()> inUse;
    };

    static constexpr double zoneMargin = 24;
    static constexpr double revealHold = 4;
    static constexpr double showDuration = 0.2;
    static constexpr double hideDuration = 0.18;
    static constexpr double visibleInterval = 0.1;
    static constexpr double buttonInterval = 0.05;
    // After a move the dock stays this long where it was dropped.
    static constexpr double moveHold = 1.5;

    DockVisibility(Defaults& defaults, Clock& clock, Desktop& desktop, DockMover& mover,
                   Hooks hooks);
    ~DockVisibility();
    DockVisibility(const DockVisibility&) = delete;
    DockVisibility& operator=(const DockVisibility&) = delete;

    // The panel and view it places; set once the dock's parts exist.
    void attach(DockController::Panel& panel, DockController::View& view);

    bool isShown() const { return isShown_; }
    const std::optional<ScreenInfo>& screen() const { return screen_; }

    void show(const ScreenInfo& screen, std::optional<double> hold);
    // Shows the dock on the screen under the pointer and keeps it there for 4 seconds.
    void reveal();
    void hide();
    // Takes the dock away at once, without sliding.
    void dismiss();
    void applyAutoHide();
    void pointerEvent(const PointerEvent& e);
    // Reacts to the pointer at `p`, with the left button held or not.
    void check(Point p, bool leftHeld);
    void followWhileShown();
    void evaluateHide(Point p);
    void cancelDwell();
    // The browser opened or closed one of its panels; `anyOpen` is whether one is open now.
    void panelsChanged(bool anyOpen);
    void relayout(bool animated);
    void screensChanged();
    // The dock follows the grip onto `screen`.
    void moveTo(const ScreenInfo& screen);
    // The dock was dropped after a move: it stays there a moment.
    void holdAfterMove();

    // What keeps the dock shown while in use.
    bool internalDragActive() const { return internalDragActive_; }
    void setInternalDragActive(bool on) { internalDragActive_ = on; }
    bool menuOpen() const { return menuOpen_; }
    void setMenuOpen(bool on) { menuOpen_ = on; }
    // Something is dragged into the dock or out of it (files, or one of its own tiles): the
    // dock's start end stays put meanwhile, so the drop gap grows the dock away from it.
    void dragEntered();
    void dragExited();

private:
    friend class DockTestPeer;

    Settings settings() const;
    std::optional<EdgeHit> edgeHit(Point p, const std::vector<ScreenInfo>& screens) const;
    // The first of the screens whose frame equals the rectangle.
    static std::optional<ScreenInfo> screenWithFrame(const std::vector<ScreenInfo>& screens,
                                                     const Rect& frame);
    std::optional<ScreenInfo> firstScreen() const;
    // A drag that began after the last press and carries files.
    bool fileDragUnderWay() const;
    void startButtonWatch();
    void dwellFired(const Rect& frame);
    void setShown(bool shown);
    // Tells the desktop where resting brings the dock in (and keeps it), with auto-hide on.
    void watchEdges();

    Defaults& defaults_;
    Clock& clock_;
    Desktop& desktop_;
    DockMover& mover_;
    Hooks hooks_;
    DockController::Panel* panel_ = nullptr;
    DockController::View* view_ = nullptr;
    bool isShown_ = false;
    std::optional<ScreenInfo> screen_;
    WorkRef dwellWork_;
    std::optional<Rect> dwellFrame_;
    WorkRef visibleTimer_;
    WorkRef buttonTimer_;
    std::optional<double> leftAt_;
    std::optional<double> holdUntil_;
    bool enteredSinceShow_ = false;
    long dragCountAtMouseDown_ = 0;
    bool externalDragInside_ = false;
    bool internalDragActive_ = false;
    bool menuOpen_ = false;
};
