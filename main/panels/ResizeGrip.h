#pragma once

#include "platform/Geometry.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class FloatingPanel;

// A corner handle (bottom left or bottom right) that resizes its panel; see gripResize.
class ResizeGrip : public QWidget {
    Q_OBJECT
public:
    ResizeGrip(FloatingPanel* panel, bool left);

    // Called when a resize drag ends.
    std::function<void()> onDone;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The pointer in global coordinates; only while the panel is there.
    Point pointer() const;

    struct Start {
        Point mouse;
        Rect frame;
    };
    QPointer<FloatingPanel> panel_;
    const bool left_;
    std::optional<Start> start_;
};
