#include "browser/KeyTable.h"

#include "browser/Column.h"

#include <QKeyEvent>
#include <QMouseEvent>

KeyTable::KeyTable(Column& column, QWidget* parent) : QListView(parent), column_(column) {
    setMouseTracking(true);
}

void KeyTable::keyPressEvent(QKeyEvent* event) {
    if (column_.key(event))
        return;
    // Escape belongs to the panel: it closes the browser.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    keyDriven_ = true;
    // With nothing selected the first arrow press selects the first row, wherever the
    // list's current row happens to be.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && !selectionModel()->hasSelection() && model()->rowCount() > 0)
        setCurrentIndex(model()->index(0, 0));
    else
        QListView::keyPressEvent(event);
    keyDriven_ = false;
}

void KeyTable::mousePressEvent(QMouseEvent* event) {
    clickModifiers_ = event->modifiers();
    QListView::mousePressEvent(event);
}

void KeyTable::mouseMoveEvent(QMouseEvent* event) {
    column_.hovered(indexAt(event->position().toPoint()).row());
    QListView::mouseMoveEvent(event);
}

void KeyTable::leaveEvent(QEvent* event) {
    column_.pointerLeft();
    QListView::leaveEvent(event);
}

void KeyTable::startDrag(Qt::DropActions) {
    // Receivers copy or link the files, never move them away.
    QListView::startDrag(Qt::CopyAction);
}
