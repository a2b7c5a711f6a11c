#pragma once

#include "dock/DockController.h"
#include "model/DockEdge.h"
#include "platform/Geometry.h"

#include <functional>
#include <optional>

class Clock;
class Defaults;
class Desktop;
struct ScreenInfo;

// Where the dock sits on its screen: the edge, the fraction along it and, while something
// is dragged over the dock, the start end that stays put. It runs the grip drag that moves
// the dock to the nearest edge of the screen under the pointer.
class DockMover {
public:
    // A grip press must move this far before the dock follows it.
    static constexpr double moveThreshold = 4;

    DockMover(Defaults& defaults, Clock& clock, Desktop& desktop);

    // The view that fits the dock's length; set once the dock's parts exist.
    void attach(DockController::View& view) { view_ = &view; }

    DockEdge edge() const { return edge_; }
    double along() const { return along_; }
    bool moving() const { return moving_; }
    std::optional<double> anchorStart() const { return anchorStart_; }

    // The dock's frame on the screen with its visible frame `on`.
    Rect frame(const ScreenInfo& on) const;
    // The frame pushed beyond the dock's edge, where it slides from and to.
    Rect slidOut(const Rect& frame) const;

    // Something is dragged into the dock: the start end of the shown dock at `frame` stays
    // put, so the drop gap grows the dock away from it.
    void pinStart(const Rect& frame);
    void unpinStart() { anchorStart_.reset(); }

    // Moves the dock to another edge, centred, and remembers it.
    void setEdge(DockEdge e);
    // Takes edge and place from the settings.
    void loadSettings();

    // Runs the grip drag from the press at `from`: `next` gives the pointer's location at
    // each step, nothing once released; `step` places the dock for the screen the pointer
    // is on. Returns whether the dock moved; the place it was dropped at is remembered.
    using Step = std::function<void(const ScreenInfo&)>;
    bool track(Point from, const std::function<std::optional<Point>()>& next, const Step& step,
               const std::function<std::optional<ScreenInfo>()>& current);
    // The same with the real pointer, in a nested event loop.
    bool track(Point from, const Step& step,
               const std::function<std::optional<ScreenInfo>()>& current);

    // After the view was told the edge changed, by whichever way it changed.
    std::function<void()> onEdgeChanged;

private:
    friend class DockTestPeer;

    // Follows the pointer at `p`; gives the screen the dock is now on.
    std::optional<ScreenInfo> moveStep(Point p, const std::optional<ScreenInfo>& current);
    void edgeChanged();

    Defaults& defaults_;
    Clock& clock_;
    Desktop& desktop_;
    DockController::View* view_ = nullptr;
    DockEdge edge_;
    double along_;
    bool moving_ = false;
    std::optional<double> anchorStart_;
};
