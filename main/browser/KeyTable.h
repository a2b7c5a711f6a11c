#pragma once

#include <QListView>

class Column;

// A column's list: hands keys and the pointer's row to its column first.
class KeyTable : public QListView {
    Q_OBJECT
public:
    explicit KeyTable(Column& column, QWidget* parent);

    // The selection is being changed by a key press.
    bool keyDriven() const { return keyDriven_; }
    // Modifiers of the last press on a row.
    Qt::KeyboardModifiers clickModifiers() const { return clickModifiers_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    Column& column_;
    bool keyDriven_ = false;
    Qt::KeyboardModifiers clickModifiers_;
};
