#pragma once

#include <QStyledItemDelegate>

class ColumnModel;
class RowIcons;

// Draws one row: icon, name, tag dots and a chevron for folders, and in search results a
// second line telling where the item lives; the selection always in the accent colour, as if
// the column had the keyboard.
class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static int rowHeight(bool detail) { return detail ? 38 : 26; }
    static int iconSize(bool detail) { return detail ? 28 : 18; }

    RowDelegate(const ColumnModel& model, RowIcons& icons, bool detail, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ColumnModel& model_;
    RowIcons& icons_;
    const bool detail_;
};
