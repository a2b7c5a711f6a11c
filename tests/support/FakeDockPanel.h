#pragma once

#include "dock/DockController.h"

// The dock window without a window: animations land at once; a completion waits until the
// test finishes the animation, or runs as soon as a new frame or animation replaces it, as
// with the real panel.
class FakeDockPanel : public DockController::Panel {
public:
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame) override;
    void setAlpha(double alpha) override { alpha_ = alpha; }
    void animateTo(const Rect& frame, double alpha, double duration, DockController::Easing easing,
                   std::function<void()> done) override;
    void orderFrontRegardless() override { visible_ = true; }
    void orderOut() override { visible_ = false; }
    bool isKeyWindow() const override { return key_; }
    void resignFirstResponder() override { ++resignCount_; }
    void makeKeyWindow() override { key_ = true; }
    void resignKeyWindow() override { key_ = false; }
    void pressedElsewhere() override { key_ = false; }

    // Ends the running animation, running its completion.
    void finishAnimation();

    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    int animationCount() const { return animations_; }
    double lastDuration() const { return lastDuration_; }
    Rect lastAnimationStart() const { return lastStart_; }
    int resignCount() const { return resignCount_; }
    void setKey(bool key) { key_ = key; }

private:
    Rect frame_;
    Rect lastStart_;
    double alpha_ = 1;
    bool visible_ = false;
    bool key_ = false;
    int animations_ = 0;
    int resignCount_ = 0;
    double lastDuration_ = 0;
    std::function<void()> done_;
};
