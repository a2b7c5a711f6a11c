#pragma once

#include "platform/Clock.h"

#include <QObject>

class Desktop;
class QEventLoop;

// Waits in a nested event loop for the next step of a drag that began with a press: a move
// with the left button held, or the release. Also ends when the button turns out to be up
// without a release having arrived (a grab taken by someone else).
class DragSteps : public QObject {
public:
    DragSteps(Clock& clock, Desktop& desktop);
    ~DragSteps() override;

    // True for a move, false once the button is up.
    bool next();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish(bool released);

    Clock& clock_;
    Desktop& desktop_;
    QEventLoop* loop_ = nullptr;
    WorkRef buttonWatch_;
    bool released_ = false;
};
