#include "dock/DockMover.h"

#include "dock/DockLayout.h"
#include "dock/DragSteps.h"
#include "model/DockPlacement.h"
#include "model/Settings.h"
#include "platform/Desktop.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

DockMover::DockMover(Defaults& defaults, Clock& clock, Desktop& desktop)
    : defaults_(defaults), clock_(clock), desktop_(desktop), edge_(Settings(defaults).edge()),
      along_(Settings(defaults).along()) {}

Rect DockMover::frame(const ScreenInfo& on) const {
    const double thickness = DockPlacement::thickness(Settings(defaults_).size());
    return DockPlacement::frame(on.visibleFrame, edge_, along_, anchorStart_, thickness,
                                [this](double maxLength) { return view_->fit(maxLength); });
}

Rect DockMover::slidOut(const Rect& frame) const {
    Rect r = frame;
    switch (edge_) {
    case DockEdge::left:
        r.origin.x -= DockPlacement::slide;
        break;
    case DockEdge::right:
        r.origin.x += DockPlacement::slide;
        break;
    case DockEdge::bottom:
        r.origin.y -= DockPlacement::slide;
        break;
    case DockEdge::top:
        r.origin.y += DockPlacement::slide;
        break;
    }
    return r;
}

void DockMover::pinStart(const Rect& frame) {
    if (!anchorStart_)
        anchorStart_ = DockEdges::vertical(edge_) ? frame.maxY() : frame.minX();
}

void DockMover::setEdge(DockEdge e) {
    edge_ = e;
    along_ = 0.5;
    Settings settings(defaults_);
    settings.setEdge(e);
    settings.setAlong(0.5);
    anchorStart_.reset();
    edgeChanged();
}

void DockMover::edgeChanged() {
    view_->edgeChanged();
    if (onEdgeChanged)
        onEdgeChanged();
}

void DockMover::loadSettings() {
    const Settings settings(defaults_);
    if (settings.edge() != edge_) {
        edge_ = settings.edge();
        edgeChanged();
    }
    along_ = settings.along();
}

bool DockMover::track(Point from, const Step& step,
                      const std::function<std::optional<ScreenInfo>()>& current) {
    DragSteps steps(clock_, desktop_);
    desktop_.followPress(true);
    const auto following = qScopeGuard([this] { desktop_.followPress(false); });
    return track(
        from, [&] { return steps.next(); }, step, current);
}

bool DockMover::track(Point from, const std::function<std::optional<Point>()>& next,
                      const Step& step, const std::function<std::optional<ScreenInfo>()>& current) {
    moving_ = true;
    bool moved = false;
    while (const std::optional<Point> p = next()) {
        if (!moved && std::hypot(p->x - from.x, p->y - from.y) < moveThreshold)
            continue;
        moved = true;
        if (const std::optional<ScreenInfo> s = moveStep(*p, current()))
            step(*s);
    }
    moving_ = false;
    if (!moved)
        return false;
    Settings settings(defaults_);
    settings.setEdge(edge_);
    settings.setAlong(along_);
    return true;
}

std::optional<ScreenInfo> DockMover::moveStep(Point p, const std::optional<ScreenInfo>& current) {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    auto under = std::find_if(screens.begin(), screens.end(),
                              [p](const ScreenInfo& s) { return s.frame.contains(p); });
    const std::optional<ScreenInfo> s = under != screens.end() ? std::optional(*under) : current;
    if (!s)
        return std::nullopt;
    const Rect& v = s->visibleFrame;
    const DockEdge e = DockPlacement::nearestEdge(p, v);
    if (e != edge_) {
        edge_ = e;
        edgeChanged();
    }
    const bool vertical = DockEdges::vertical(e);
    const double length =
        view_->fit((vertical ? v.height() : v.width()) - DockPlacement::fitMargin);
    along_ = DockPlacement::along(p, e, v, length, DockLayout::gripLen);
    // The frame is clamped into the screen; the stored fraction describes where the dock
    // really is, not the pointer.
    const Rect f = frame(*s);
    along_ = vertical ? (f.midY() - v.minY()) / v.height() : (f.midX() - v.minX()) / v.width();
    return s;
}
