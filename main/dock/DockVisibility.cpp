/*
 * Decides when the dock panel is on screen and on which screen. Pointer events and a poll during
 * button presses feed check(), which passes a shown dock to evaluateHide() and otherwise turns an
 * edge hit into an immediate show or a timed dwell. While auto-hide is on, show() also starts a
 * repeating timer that keeps evaluateHide() running until hide() slides the panel out. These steps
 * share the shown flag, the current screen, the hold deadline and the time the pointer left.
 * attach() must come before showing, hiding or laying out, because the panel and view pointers are
 * used unchecked.
 */
#include "dock/DockVisibility.h"

#include "dock/DockMover.h"
#include "model/EdgeHit.h"
#include "model/Settings.h"

#include <algorithm>

DockVisibility::DockVisibility(Defaults& defaults, Clock& clock, Desktop& desktop, DockMover& mover,
                               Hooks hooks)
    : defaults_(defaults), clock_(clock), desktop_(desktop), mover_(mover),
      hooks_(std::move(hooks)), dragCountAtMouseDown_(desktop.dragChangeCount()) {}

DockVisibility::~DockVisibility() {
    // Nothing scheduled may reach the visibility once it is gone.
    for (WorkRef* work : {&dwellWork_, &visibleTimer_, &buttonTimer_})
        cancelWork(*work);
}

void DockVisibility::attach(DockController::Panel& panel, DockController::View& view) {
    panel_ = &panel;
    view_ = &view;
}

Settings DockVisibility::settings() const {
    return Settings(defaults_);
}

void DockVisibility::setShown(bool shown) {
    isShown_ = shown;
    hooks_.shownChanged();
}

void DockVisibility::watchEdges() {
    std::vector<Rect> bands;
    if (settings().autoHide()) {
        std::vector<Rect> frames;
        for (const ScreenInfo& s : desktop_.screens())
            frames.push_back(s.frame);
        bands = EdgeHit::bands(frames, mover_.edge());
    }
    // With auto-hide off this passes an empty list, since a dock that stays shown needs no edge to
    // bring it in.
    desktop_.watchEdges(bands);
}

void DockVisibility::pointerEvent(const PointerEvent& e) {
    if (e.kind == PointerEvent::Kind::leftDown) {
        // The drag count at the press is the baseline for fileDragUnderWay(), so a drag that ended
        // before this press is not taken for one belonging to it.
        dragCountAtMouseDown_ = e.dragCount;
        startButtonWatch();
    } else {
        check(e.point, e.leftHeld);
    }
}

void DockVisibility::show(const ScreenInfo& on, std::optional<double> hold) {
    cancelDwell();
    leftAt_.reset();
    // Calling without a hold also clears an earlier one, so an old deadline cannot outlive the
    // reveal it was meant for.
    holdUntil_ = hold ? std::optional(clock_.now() + *hold) : std::nullopt;
    // A repeated reveal on the same screen only renews the hold and the leave timer.
    if (isShown_ && screen_ && screen_->frame == on.frame)
        return;
    const bool wasShown = isShown_;
    // Laying out lays the panel out on the new screen at once; a dock moving between screens
    // glides there from where it was instead.
    const Rect from = panel_->frame();
    screen_ = on;
    enteredSinceShow_ = false;
    hooks_.willShow();
    setShown(true);
    const Rect target = mover_.frame(on);
    if (wasShown) {
        panel_->setFrame(from);
    } else {
        // A dock that was hidden starts off the edge and transparent, which gives the animation
        // below its starting point. The tiles are laid out before the panel is ordered in, so they
        // are in place when it appears.
        panel_->setFrame(mover_.slidOut(target));
        panel_->setAlpha(0);
    }
    view_->layoutItems(false);
    panel_->orderFrontRegardless();
    panel_->animateTo(target, 1, showDuration, DockController::Easing::easeOut, nullptr);
    followWhileShown();
}

void DockVisibility::followWhileShown() {
    cancelWork(visibleTimer_);
    // With auto-hide off a shown dock has nothing left to decide: it wakes nobody.
    if (!isShown_ || !settings().autoHide())
        return;
    // The hide delay is judged by elapsed time, and a pointer resting outside the dock may send no
    // events, so the timer has to repeat the check.
    visibleTimer_ = clock_.every(visibleInterval, 0, [this] {
        if (isShown_)
            evaluateHide(desktop_.pointerLocation());
    });
}

void DockVisibility::reveal() {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    if (screens.empty())
        return;
    const Point p = desktop_.pointerLocation();
    // Without a screen under the pointer the first screen stands in for the main one.
    auto under = std::find_if(screens.begin(), screens.end(),
                              [p](const ScreenInfo& s) { return s.frame.contains(p); });
    // The pointer may be far from the dock here, so the hold keeps the dock up until the pointer
    // enters it or the time runs out.
    show(under != screens.end() ? *under : screens.front(), revealHold);
}

void DockVisibility::hide() {
    if (!isShown_)
        return;
    // Cleared before the animation starts, because its completion reads the flag: if show() runs
    // while the panel is still sliding out, the flag is true again and the panel is not ordered
    // out.
    isShown_ = false;
    leftAt_.reset();
    hooks_.hiding();
    panel_->resignFirstResponder();
    cancelWork(visibleTimer_);
    hooks_.shownChanged();
    panel_->animateTo(mover_.slidOut(panel_->frame()), 0, hideDuration,
                      DockController::Easing::easeIn, [this] {
                          if (!isShown_)
                              panel_->orderOut();
                      });
}

// Takes the dock away at once, with no slide and without the hiding hook. The pending dwell goes
// first, as it could otherwise bring the dock straight back.
void DockVisibility::dismiss() {
    cancelDwell();
    if (!isShown_)
        return;
    cancelWork(visibleTimer_);
    setShown(false);
    panel_->orderOut();
}

void DockVisibility::applyAutoHide() {
    watchEdges();
    if (!settings().autoHide()) {
        if (auto first = firstScreen())
            show(*first, std::nullopt);
    }
    // Needed even after show(), which returns early for a dock already on that screen and would
    // leave the timer as the old setting had it.
    followWhileShown();
    if (isShown_)
        evaluateHide(desktop_.pointerLocation());
}

bool DockVisibility::fileDragUnderWay() const {
    return desktop_.fileDragSince(dragCountAtMouseDown_);
}

void DockVisibility::check(Point p, bool leftHeld) {
    if (isShown_) {
        evaluateHide(p);
        return;
    }
    const Settings s = settings();
    if (!s.autoHide()) {
        cancelDwell();
        return;
    }
    const std::vector<ScreenInfo> screens = desktop_.screens();
    const std::optional<EdgeHit> hit = edgeHit(p, screens);
    if (!hit) {
        cancelDwell();
        return;
    }
    double delay = hit->seam ? s.seamDelay() : s.revealDelay();
    if (leftHeld) {
        // A held button only brings the dock in for files dragged to it, never for a window
        // or a selection being dragged.
        if (!fileDragUnderWay()) {
            cancelDwell();
            return;
        }
        if (!hit->seam) {
            if (auto target = screenWithFrame(screens, hit->screen))
                show(*target, std::nullopt);
            return;
        }
        delay = s.seamDelay();
    }
    const std::optional<ScreenInfo> target = screenWithFrame(screens, hit->screen);
    if (!target)
        return;
    if (delay == 0) {
        show(*target, std::nullopt);
        return;
    }
    // Moving along the edge keeps the dwell that is already running for this screen.
    if (dwellWork_ && dwellFrame_ && *dwellFrame_ == hit->screen)
        return;
    // Reached when no dwell runs or the running one is for another screen, so the wait starts
    // over. With a delay of 0.3 s, a pointer that crosses to another screen's edge after 0.2 s
    // waits the full 0.3 s there.
    cancelDwell();
    dwellFrame_ = hit->screen;
    const Rect frame = hit->screen;
    dwellWork_ = clock_.after(delay, [this, frame] { dwellFired(frame); });
}

void DockVisibility::dwellFired(const Rect& frame) {
    // Cleared before the early returns, because check() takes a set dwell as still running and
    // would not start a new one for the same screen.
    dwellWork_.reset();
    if (isShown_)
        return;
    // Screens, pointer and button are read again, since all of them may have changed during the
    // wait. The dock comes in only if the pointer is still at the edge of the same screen frame.
    const std::vector<ScreenInfo> screens = desktop_.screens();
    const std::optional<EdgeHit> hit = edgeHit(desktop_.pointerLocation(), screens);
    if (!hit || !(hit->screen == frame))
        return;
    if (desktop_.leftButtonHeld() && !fileDragUnderWay())
        return;
    if (auto target = screenWithFrame(screens, frame))
        show(*target, std::nullopt);
}

void DockVisibility::cancelDwell() {
    cancelWork(dwellWork_);
    dwellFrame_.reset();
}

void DockVisibility::startButtonWatch() {
    cancelWork(buttonTimer_);
    buttonTimer_ = clock_.every(buttonInterval, 0, [this] {
        const bool held = desktop_.leftButtonHeld();
        // The tick that finds the button released stops the watch but still runs the check below,
        // so the release itself is judged too.
        if (!held)
            cancelWork(buttonTimer_);
        check(desktop_.pointerLocation(), held);
    });
}

void DockVisibility::evaluateHide(Point p) {
    if (!isShown_)
        return;
    Rect zone = panel_->frame().insetBy(-zoneMargin, -zoneMargin);
    if (screen_) {
        // The zone reaches just past the screen's edge on the dock's side, so a pointer
        // pushed against that edge counts as inside.
        const Rect& s = screen_->frame;
        // Suppose the overshoot is 2, the screen starts at x = 0 and the padded panel ends at x =
        // 90. For a left dock the zone then runs from -3 to 90, a width of 93. The bottom case
        // extends from minY because y grows upwards here.
        const double beyond = EdgeHit::overshoot + 1;
        switch (mover_.edge()) {
        case DockEdge::left:
            zone = Rect(s.minX() - beyond, zone.minY(), zone.maxX() - (s.minX() - beyond),
                        zone.height());
            break;
        case DockEdge::right:
            zone = Rect(zone.minX(), zone.minY(), s.maxX() + beyond - zone.minX(), zone.height());
            break;
        case DockEdge::bottom:
            zone = Rect(zone.minX(), s.minY() - beyond, zone.width(),
                        zone.maxY() - (s.minY() - beyond));
            break;
        case DockEdge::top:
            zone = Rect(zone.minX(), zone.minY(), zone.width(), s.maxY() + beyond - zone.minY());
            break;
        }
    }
    if (zone.contains(p)) {
        enteredSinceShow_ = true;
        leftAt_.reset();
        return;
    }
    // Each of these keeps the dock up and also clears the leave time, so the full hide delay
    // counts again once the last of them ends.
    if (!settings().autoHide() || internalDragActive_ || externalDragInside_ || menuOpen_ ||
        mover_.moving() || hooks_.inUse()) {
        leftAt_.reset();
        return;
    }
    const double now = clock_.now();
    // During the hold the leave time is not started. With a hold until 10.0 and a hide delay of
    // 0.5, a check at 10.0 records the leave and the first check after 10.5 hides. Entering the
    // dock once ends this protection early.
    if (holdUntil_ && !enteredSinceShow_ && now < *holdUntil_)
        return;
    if (!leftAt_)
        leftAt_ = now;
    else if (now - *leftAt_ > settings().hideDelay())
        hide();
}

void DockVisibility::panelsChanged(bool anyOpen) {
    leftAt_.reset();
    if (anyOpen)
        return;
    if (isShown_)
        evaluateHide(desktop_.pointerLocation());
}

void DockVisibility::relayout(bool animated) {
    const std::optional<ScreenInfo> s = screen_ ? screen_ : firstScreen();
    if (!s)
        return;
    const Rect frame = mover_.frame(*s);
    if (isShown_) {
        if (animated)
            panel_->animateTo(frame, 1, showDuration, DockController::Easing::easeInOut, nullptr);
        else
            panel_->setFrame(frame);
    }
    // A hidden dock still gets its tiles laid out, but without animation. Its panel frame is left
    // alone, because show() works it out afresh.
    view_->layoutItems(animated && isShown_);
}

void DockVisibility::screensChanged() {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    if (screen_) {
        // The same output keeps the dock, with its new geometry; a vanished one hands it to
        // the first screen.
        auto same = std::find_if(screens.begin(), screens.end(),
                                 [this](const ScreenInfo& s) { return s.id == screen_->id; });
        screen_ = same != screens.end() ? std::optional(*same) : firstScreen();
    }
    // Without auto-hide the dock belongs on the first screen, even if the screen it was on still
    // exists.
    if (!settings().autoHide())
        screen_ = firstScreen();
    relayout(false);
    watchEdges();
}

void DockVisibility::moveTo(const ScreenInfo& screen) {
    screen_ = screen;
    relayout(false);
}

void DockVisibility::holdAfterMove() {
    // Clearing the entered flag is what makes the new hold count, since evaluateHide() ignores a
    // hold once the pointer has been inside.
    holdUntil_ = clock_.now() + moveHold;
    enteredSinceShow_ = false;
    leftAt_.reset();
}

void DockVisibility::dragEntered() {
    externalDragInside_ = true;
    if (isShown_)
        mover_.pinStart(panel_->frame());
}

void DockVisibility::dragExited() {
    externalDragInside_ = false;
    // A drag of one of the dock's own tiles keeps the anchor until it ends.
    if (!internalDragActive_)
        mover_.unpinStart();
    // Comes after the unpinning, so the new frame is worked out without the anchor unless a tile
    // drag still needs it.
    relayout(true);
}

std::optional<EdgeHit> DockVisibility::edgeHit(Point p,
                                               const std::vector<ScreenInfo>& screens) const {
    std::vector<Rect> frames;
    frames.reserve(screens.size());
    for (const ScreenInfo& s : screens)
        frames.push_back(s.frame);
    return EdgeHit::find(p, frames, mover_.edge());
}

// An edge hit names its screen only by frame, so this finds the full screen record again. The
// result is absent when no screen has exactly that frame.
std::optional<ScreenInfo> DockVisibility::screenWithFrame(const std::vector<ScreenInfo>& screens,
                                                          const Rect& frame) {
    for (const ScreenInfo& s : screens)
        if (s.frame == frame)
            return s;
    return std::nullopt;
}

std::optional<ScreenInfo> DockVisibility::firstScreen() const {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    if (screens.empty())
        return std::nullopt;
    return screens.front();
}
