#include "FakeDockPanel.h"

void FakeDockPanel::setFrame(const Rect& frame) {
    finishAnimation();
    frame_ = frame;
}

void FakeDockPanel::animateTo(const Rect& frame, double alpha, double duration,
                              DockController::Easing, std::function<void()> done) {
    // The old completion runs before anything is recorded, so a frame it sets becomes this
    // animation's start.
    finishAnimation();
    ++animations_;
    lastStart_ = frame_;
    lastDuration_ = duration;
    frame_ = frame;
    alpha_ = alpha;
    done_ = std::move(done);
}

void FakeDockPanel::finishAnimation() {
    // Emptied before the call, so a completion may start a new animation without losing that one's
    // completion.
    if (auto done = std::exchange(done_, nullptr))
        done();
}
