#include "dock/DragSteps.h"

#include "dock/DockVisibility.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>

DragSteps::DragSteps(Clock& clock, Desktop& desktop) : clock_(clock), desktop_(desktop) {
    qApp->installEventFilter(this);
}

DragSteps::~DragSteps() {
    cancelWork(buttonWatch_);
}

bool DragSteps::next() {
    if (released_)
        return false;
    QEventLoop loop;
    loop_ = &loop;
    buttonWatch_ = clock_.every(DockVisibility::buttonInterval, 0, [this] {
        if (!desktop_.leftButtonHeld())
            finish(true);
    });
    loop.exec();
    cancelWork(buttonWatch_);
    loop_ = nullptr;
    return !released_;
}

bool DragSteps::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        finish(!(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton));
    else if (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        finish(true);
    return false;
}

void DragSteps::finish(bool released) {
    released_ = released_ || released;
    if (loop_)
        loop_->quit();
}
