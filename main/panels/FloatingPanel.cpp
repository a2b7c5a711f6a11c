/*
 * Puts a y-up frame on top of a Qt window: moves and size changes made through the frame setters
 * pass through setFrame(), which converts with the desktop's current primary bottom. Whether a
 * compositor runs is asked once, at construction, and then decides both how the plate is painted
 * and whether the window is masked.
 */
#include "panels/FloatingPanel.h"

#include "panels/BrowserPlacement.h"
#include "platform/Desktop.h"
#include "platform/PanelWindow.h"

#include <QKeyEvent>
#include <QPainter>

// The desktop is held by reference and must outlive the panel.
FloatingPanel::FloatingPanel(const Desktop& desktop, Size size)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           PanelWindow::placementFlags()),
      desktop_(desktop), translucent_(PanelWindow::compositorRuns()), minSize_(size) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Chooses a visual with alpha; must precede the window's creation.
    setAttribute(Qt::WA_TranslucentBackground, translucent_);
    resize(int(size.width), int(size.height));
}

FloatingPanel::~FloatingPanel() = default;

Rect FloatingPanel::frame() const {
    return Coordinates::fromQt(QRectF(geometry()), desktop_.primaryBottom());
}

void FloatingPanel::setFrame(const Rect& frame) {
    // toRect() rounds to whole units, so frame() can differ slightly from what was set.
    setGeometry(Coordinates::toQt(frame, desktop_.primaryBottom()).toRect());
}

void FloatingPanel::setFrameOrigin(Point origin) {
    setFrame(Rect(origin.x, origin.y, width(), height()));
}

void FloatingPanel::setContentSize(Size size) {
    // The top edge stays where it is, as a window system with y up keeps the origin.
    const Rect f = frame();
    setFrame(Rect(f.minX(), f.minY(), size.width, size.height));
}

std::optional<Rect> FloatingPanel::screenVisibleFrame() const {
    const std::optional<ScreenInfo> s = BrowserPlacement::screenFor(frame(), desktop_.screens());
    if (!s)
        return std::nullopt;
    return s->visibleFrame;
}

void FloatingPanel::orderFrontRegardless() {
    if (!isVisible()) {
        // winId() creates the native window if there is none yet, so the desktop setting is made
        // before the window first appears.
        PanelWindow::keepOnAllDesktops(winId());
        show();
    }
    raise();
}

void FloatingPanel::makeKey() {
    // Showing comes first, because windowHandle() is null until the native window exists.
    orderFrontRegardless();
    activateWindow();
    PanelWindow::takeKeyboard(windowHandle());
}

void FloatingPanel::orderOut() {
    hide();
}

void FloatingPanel::keyPressEvent(QKeyEvent* event) {
    // The owner is asked first, so it can also claim Escape and keep onCancel from running.
    if (onKey && onKey(event))
        return;
    if (event->key() == Qt::Key_Escape) {
        if (onCancel)
            onCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FloatingPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PanelWindow::paintPlate(painter, rect(), cornerRadius, translucent_, palette());
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
    // The mask fits one size only and must be rebuilt on each resize.
    if (!translucent_)
        setMask(PanelWindow::roundedMask(rect(), cornerRadius));
    QWidget::resizeEvent(event);
}
