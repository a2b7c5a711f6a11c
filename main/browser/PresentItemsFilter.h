#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

// The add dialog's view of the file system with the group's present items greyed out; a
// present folder stays usable so that it can still be opened to look inside.
class PresentItemsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit PresentItemsFilter(QSet<QString> present, QObject* parent = nullptr);
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const QSet<QString> present_;
};
