/*
 * Greys out an entry by taking the enabled and selectable flags off it when its path is in a set
 * fixed at construction.
 */
#include "browser/PresentItemsFilter.h"

#include "model/Paths.h"

#include <QFileSystemModel>

PresentItemsFilter::PresentItemsFilter(QSet<QString> present, QObject* parent)
    : QSortFilterProxyModel(parent), present_(std::move(present)) {}

Qt::ItemFlags PresentItemsFilter::flags(const QModelIndex& index) const {
    const Qt::ItemFlags base = QSortFilterProxyModel::flags(index);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || present_.isEmpty())
        return base;
    // The index is the proxy's and must be mapped before the file model can give its path.
    const QString path = normalizePath(files->filePath(mapToSource(index)));
    if (!present_.contains(path) || isBrowsableFolder(path))
        return base;
    return base & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}
