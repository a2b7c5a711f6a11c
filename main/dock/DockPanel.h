#pragma once

#include "dock/DockController.h"
#include "platform/Geometry.h"

#include <QWidget>
#include <functional>

class Desktop;
class QVariantAnimation;

// The dock's top-level window: a frameless dock-type window on every virtual desktop, kept
// above normal windows and out of taskbars and pagers, shown without taking the keyboard.
// Its background is a rounded dark plate, translucent when a compositor runs and otherwise
// opaque with the corners cut away by a window mask. Frames are in global coordinates.
class DockPanel : public QWidget, public DockController::Panel {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 18;

    explicit DockPanel(const Desktop& desktop);
    ~DockPanel() override;

    // The content (the dock view) fills the panel and resizes with it; the panel owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    Rect frame() const override;
    // Stops a running animation there; its completion runs.
    void setFrame(const Rect& frame) override;
    void setAlpha(double alpha) override;
    // A running animation is replaced; its completion runs at once, as it would have.
    void animateTo(const Rect& frame, double alpha, double duration, DockController::Easing easing,
                   std::function<void()> done) override;
    void orderFrontRegardless() override;
    void orderOut() override;
    bool isKeyWindow() const override;
    void resignFirstResponder() override;

    // Lets the panel take the keyboard (for the search field) and activates it. It stops
    // accepting focus again once another window is activated.
    void makeKeyWindow() override;
    // Hands the keyboard to the window under the pointer, as after a click there; a window
    // manager then gives it to its active window.
    void resignKeyWindow() override;
    void pressedElsewhere() override;

    bool isTranslucent() const { return translucent_; }
    double alpha() const { return alpha_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyFrame(const Rect& frame);
    void acceptFocus(bool accept);
    void releaseKeyboard();
    void setWindowType();
    void finishAnimation();

    const Desktop& desktop_;
    const bool translucent_;
    // Override-redirect under XWayland on wlroots, whose X window manager turns back the
    // focus an X client sets itself: the panel grabs the keyboard instead.
    const bool grabsKeyboard_;
    bool keyboardGrabbed_ = false;
    QWidget* content_ = nullptr;
    QVariantAnimation* animation_ = nullptr;
    QMetaObject::Connection animationStep_;
    std::function<void()> done_;
    double alpha_ = 1;
};
