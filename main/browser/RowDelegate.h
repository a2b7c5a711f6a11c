#pragma once

#include <QStyledItemDelegate>

class ColumnModel;
class RowIcons;

// Draws one folder row: icon, name, tag dots and a chevron for folders; the selection always
// in the accent colour, as if the column had the keyboard.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 26;
    static constexpr int iconSize = 18;

    RowDelegate(const ColumnModel& model, RowIcons& icons, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ColumnModel& model_;
    RowIcons& icons_;
};
