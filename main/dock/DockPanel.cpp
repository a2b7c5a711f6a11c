#include "dock/DockPanel.h"

#include "platform/Desktop.h"
#include "platform/PanelWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QVariantAnimation>
#include <QWindow>

#include <utility>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Qt's own connection to the X server; none on other platforms (tests run offscreen).
Display* qtDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The timing curves of the window system's animations.
QEasingCurve curve(DockController::Easing easing) {
    QEasingCurve c(QEasingCurve::BezierSpline);
    switch (easing) {
    case DockController::Easing::easeIn:
        c.addCubicBezierSegment({0.42, 0}, {1, 1}, {1, 1});
        break;
    case DockController::Easing::easeOut:
        c.addCubicBezierSegment({0, 0}, {0.58, 1}, {1, 1});
        break;
    case DockController::Easing::easeInOut:
        c.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1});
        break;
    }
    return c;
}

Rect interpolate(const Rect& a, const Rect& b, double t) {
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.minX(), b.minX()), mix(a.minY(), b.minY()), mix(a.width(), b.width()),
            mix(a.height(), b.height())};
}

} // namespace

DockPanel::DockPanel(const Desktop& desktop)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | PanelWindow::placementFlags()),
      desktop_(desktop), translucent_(PanelWindow::compositorRuns()),
      grabsKeyboard_(PanelWindow::placementFlags().testFlag(Qt::X11BypassWindowManagerHint)) {
    setWindowTitle(QStringLiteral("Tenvo Dock"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Chooses a visual with alpha; must precede the window's creation.
    setAttribute(Qt::WA_TranslucentBackground, translucent_);
    winId();
    setWindowType();
}

DockPanel::~DockPanel() = default;

void DockPanel::setContent(QWidget* content) {
    delete content_;
    content_ = content;
    if (!content_)
        return;
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
}

Rect DockPanel::frame() const {
    return Coordinates::fromQt(QRectF(geometry()), desktop_.primaryBottom());
}

void DockPanel::setFrame(const Rect& frame) {
    if (animation_)
        animation_->stop();
    applyFrame(frame);
    finishAnimation();
}

void DockPanel::applyFrame(const Rect& frame) {
    const QRect geometry = Coordinates::toQt(frame, desktop_.primaryBottom()).toRect();
    setGeometry(geometry);
    // A hidden window gets its resize event only when shown; the content is laid out before
    // that, so it takes the new size at once.
    if (content_)
        content_->setGeometry(QRect(QPoint(), geometry.size()));
}

void DockPanel::setAlpha(double alpha) {
    alpha_ = alpha;
    // Without a compositor a window is either there or not.
    if (translucent_ && PanelWindow::takesOpacity())
        setWindowOpacity(alpha);
}

void DockPanel::animateTo(const Rect& frame, double alpha, double duration,
                          DockController::Easing easing, std::function<void()> done) {
    std::function<void()> interrupted = std::exchange(done_, std::move(done));
    if (animation_)
        animation_->stop();
    if (duration <= 0) {
        applyFrame(frame);
        setAlpha(alpha);
        if (interrupted)
            interrupted();
        finishAnimation();
        return;
    }
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        connect(animation_, &QVariantAnimation::finished, this, &DockPanel::finishAnimation);
    }
    const Rect start = this->frame();
    const double startAlpha = alpha_;
    disconnect(animationStep_);
    animationStep_ = connect(animation_, &QVariantAnimation::valueChanged, this,
                             [this, start, frame, startAlpha, alpha](const QVariant& value) {
                                 const double t = value.toDouble();
                                 applyFrame(interpolate(start, frame, t));
                                 setAlpha(startAlpha + (alpha - startAlpha) * t);
                             });
    animation_->setDuration(int(duration * 1000));
    animation_->setEasingCurve(curve(easing));
    animation_->start();
    if (interrupted)
        interrupted();
}

void DockPanel::finishAnimation() {
    if (auto done = std::exchange(done_, nullptr))
        done();
}

void DockPanel::orderFrontRegardless() {
    if (!isVisible()) {
        // A window manager drops these when the window is withdrawn: set them before every map.
        PanelWindow::keepOnAllDesktops(winId());
        show();
    }
    raise();
}

void DockPanel::orderOut() {
    releaseKeyboard();
    hide();
}

bool DockPanel::isKeyWindow() const {
    return isActiveWindow() || keyboardGrabbed_;
}

void DockPanel::resignFirstResponder() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

void DockPanel::makeKeyWindow() {
    acceptFocus(true);
    orderFrontRegardless();
    activateWindow();
    PanelWindow::takeKeyboard(windowHandle());
    Display* d = qtDisplay();
    if (grabsKeyboard_ && d && !keyboardGrabbed_)
        keyboardGrabbed_ = XGrabKeyboard(d, winId(), True, GrabModeAsync, GrabModeAsync,
                                         CurrentTime) == GrabSuccess;
}

void DockPanel::pressedElsewhere() {
    releaseKeyboard();
}

void DockPanel::releaseKeyboard() {
    Display* d = qtDisplay();
    if (!std::exchange(keyboardGrabbed_, false) || !d)
        return;
    XUngrabKeyboard(d, CurrentTime);
    XFlush(d);
}

void DockPanel::resignKeyWindow() {
    releaseKeyboard();
    acceptFocus(false);
    if (!isActiveWindow())
        return;
    if (Display* d = qtDisplay()) {
        XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
        XFlush(d);
    }
}

bool DockPanel::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        acceptFocus(false);
    return QWidget::event(event);
}

void DockPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PanelWindow::paintPlate(painter, rect(), cornerRadius, translucent_, palette());
}

void DockPanel::resizeEvent(QResizeEvent* event) {
    if (content_)
        content_->setGeometry(rect());
    if (!translucent_)
        setMask(PanelWindow::roundedMask(rect(), cornerRadius));
    QWidget::resizeEvent(event);
}

void DockPanel::acceptFocus(bool accept) {
    if (!windowHandle() || windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus) != accept)
        return;
    windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
    // Qt rewrites the window type whenever the flags change.
    setWindowType();
}

// Qt has no flag for a dock window (and its widget attribute for it has no effect here).
void DockPanel::setWindowType() {
    Display* d = qtDisplay();
    if (!d)
        return;
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, winId(), XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    XFlush(d);
}
