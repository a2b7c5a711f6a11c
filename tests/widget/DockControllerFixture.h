#pragma once

#include "DockRig.h"

#include "dock/DockMover.h"
#include "dock/DockVisibility.h"
#include "model/Settings.h"

#include <gtest/gtest.h>
#include <memory>

// A dock controller on two fake screens (see DockRig).
namespace {

// Screen A (0, 0, 1440, 900) continues on its right into screen B (1440, 0, 1920, 1080);
// the dock lives on the right edge. A 400-point dock sits at (1344, 250, 92, 400) on A and
// at (3264, 340, 92, 400) on B.
const Rect frameA(0, 0, 1440, 900);
const Rect frameB(1440, 0, 1920, 1080);
const Rect dockOnA(1344, 250, 92, 400);
const Rect dockOnB(3264, 340, 92, 400);
const Point outerEdgeB{3360, 500};
const Point seamA{1440, 450};
const Point awayOnA{700, 450};
const Point awayOnB{2000, 500};

class DockControllerTest : public testing::Test, protected DockRig {
protected:
    void SetUp() override {
        desktop.setScreenFrames({frameA, frameB});
        desktop.placePointer(awayOnB);
    }

    void start() {
        controller = makeController();
        controller->start();
    }

    // Shows the dock on B by resting at its outer edge, then moves away between two ticks of
    // the visibility check, so the hide comes 0.85 s after leaving.
    void showOnBThenLeave() {
        desktop.moveTo(outerEdgeB);
        clock.advance(0.15);
        ASSERT_TRUE(controller->isShown());
        clock.advance(0.05);
        desktop.moveTo(awayOnB);
    }

    QString screenId() const {
        return controller->visibility().screen() ? controller->visibility().screen()->id
                                                 : QString();
    }

    std::unique_ptr<DockController> controller;
};

} // namespace
