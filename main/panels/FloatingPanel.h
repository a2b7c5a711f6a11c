#pragma once

#include "platform/Geometry.h"

#include <QWidget>
#include <functional>

class Desktop;
class QKeyEvent;

// Every panel that opens beside the dock (browser columns, group panel, preview): a frameless
// tool window above normal windows on every desktop, out of taskbars and pagers, shown without
// taking the keyboard unless made key. A rounded plate, see-through with a compositor and
// masked without one, light or dark with the application's palette, as is all on it. Keys reach the
// owner through `onKey`; Escape through `onCancel`.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 14;

    FloatingPanel(const Desktop& desktop, Size size);
    ~FloatingPanel() override;

    // What the panel and its parts convert their positions with.
    const Desktop& desktop() const { return desktop_; }
    // In global coordinates.
    Rect frame() const;
    void setFrame(const Rect& frame);
    void setFrameOrigin(Point origin);
    void setContentSize(Size size);
    // The smallest size a resize grip leaves.
    Size minSize() const { return minSize_; }
    void setMinSize(Size size) { minSize_ = size; }
    // The visible frame of the first screen the panel meets, else of the first screen;
    // absent without screens.
    std::optional<Rect> screenVisibleFrame() const;

    // Brings the panel to the front without taking the keyboard.
    void orderFrontRegardless();
    // Lets it take the keyboard.
    void makeKey();
    void orderOut();

    // True when the owner handled the key.
    std::function<bool(QKeyEvent*)> onKey;
    std::function<void()> onCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const Desktop& desktop_;
    const bool translucent_;
    Size minSize_;
};
