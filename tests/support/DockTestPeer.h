/*
 * Hands out references to private members of the dock controller and of its visibility and mover
 * parts. Nothing is copied, so a reference shows later changes and must not outlive the
 * controller. The const ones are for looking; the others also let a test set up a state directly.
 */
#pragma once

#include "dock/DockController.h"
#include "dock/DockMover.h"
#include "dock/DockVisibility.h"

#include <QIcon>
#include <map>

// Reaches the dock's private state for tests that check what a sequence left behind.
class DockTestPeer {
public:
    static const std::map<QString, QIcon>& iconCache(const DockController& c) {
        return c.iconCache_;
    }
    static const WorkRef& pollTimer(const DockController& c) { return c.pollTimer_; }
    static DockController::Panel& panel(DockController& c) { return *c.panel_; }

    // This and the accessors below follow the controller's pointers to its parts unchecked, so the
    // part must exist.
    static const WorkRef& dwellWork(const DockController& c) { return c.visibility_->dwellWork_; }
    static const std::optional<Rect>& dwellFrame(const DockController& c) {
        return c.visibility_->dwellFrame_;
    }
    static const WorkRef& visibleTimer(const DockController& c) {
        return c.visibility_->visibleTimer_;
    }
    static const WorkRef& buttonTimer(const DockController& c) {
        return c.visibility_->buttonTimer_;
    }
    // Writable, so a test can set or clear the value without playing the pointer events.
    static std::optional<double>& leftAt(DockController& c) { return c.visibility_->leftAt_; }
    static bool& externalDragInside(DockController& c) {
        return c.visibility_->externalDragInside_;
    }

    static bool& moving(DockController& c) { return c.mover_->moving_; }
    static std::optional<double>& anchorStart(DockController& c) { return c.mover_->anchorStart_; }
};
