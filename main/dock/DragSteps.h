#pragma once

#include "platform/Clock.h"
#include "platform/Geometry.h"

#include <QObject>
#include <optional>

class Desktop;
class QEventLoop;

// Waits in a nested event loop for the next step of a drag that began with a press: a move
// with the left button held, or the release. Also ends when the button turns out to be up
// without a release having arrived (a grab taken by someone else). The pointer is where the
// move says: under XWayland the pressed window hears of every move the server sees, while
// asking the server may find the pointer over no window of ours.
class DragSteps : public QObject {
public:
    DragSteps(Clock& clock, Desktop& desktop);
    ~DragSteps() override;

    // Where the pointer moved to (global coordinates); nothing once the button is up.
    std::optional<Point> next();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(bool released);

    Clock& clock_;
    Desktop& desktop_;
    QEventLoop* loop_ = nullptr;
    WorkRef buttonWatch_;
    bool released_ = false;
    std::optional<QPointF> moved_; // not yet given by next(), in Qt's coordinates
};
