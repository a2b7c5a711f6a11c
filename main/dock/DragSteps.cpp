/*
 * Turns the application's mouse events into drag steps that a caller pulls one at a time. The
 * event filter leaves the newest position or the release in the object and quits the nested loop
 * in which next() waits. Once set, released_ stays set, so one object serves one drag.
 */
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

std::optional<Point> DragSteps::next() {
    if (!released_ && !moved_) {
        QEventLoop loop;
        loop_ = &loop;
        buttonWatch_ = clock_.every(DockVisibility::buttonInterval, 0, [this] {
            if (!desktop_.leftButtonHeld())
                finish(true);
        });
        loop.exec();
        cancelWork(buttonWatch_);
        loop_ = nullptr;
    }
    // A move that came in one batch with the release still counts.
    if (const std::optional<QPointF> moved = std::exchange(moved_, std::nullopt))
        return Coordinates::fromQt(*moved, desktop_.primaryBottom());
    return std::nullopt;
}

bool DragSteps::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const bool held = move->buttons() & Qt::LeftButton;
        // Moves that arrive between two calls of next() overwrite each other, so the caller gets
        // the latest position and no backlog.
        if (held)
            moved_ = move->globalPosition();
        finish(!held);
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        finish(true);
    // Events are only observed here; their receivers still get them.
    return false;
}

void DragSteps::finish(bool released) {
    released_ = released_ || released;
    if (loop_)
        loop_->quit();
}
