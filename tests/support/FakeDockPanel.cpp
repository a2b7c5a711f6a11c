#include "FakeDockPanel.h"

void FakeDockPanel::animateTo(const Rect& frame, double alpha, double duration,
                              DockController::Easing, std::function<void()> done) {
    ++animations_;
    lastStart_ = frame_;
    lastDuration_ = duration;
    frame_ = frame;
    alpha_ = alpha;
    if (done)
        completions_.push_back(std::move(done));
}

void FakeDockPanel::finishAnimations() {
    auto pending = std::move(completions_);
    completions_.clear();
    for (auto& done : pending)
        done();
}
