/*
 * Serves a column's rows to its list view: the visible text, the screen reader's text, tooltips
 * and the drag payload. setRows replaces the rows as a whole, while tags come from a callback and
 * are cached by path, so data() may fill the cache although it is const. A new set of rows leaves
 * that cache alone; refreshTags empties it.
 */
#include "browser/ColumnModel.h"

#include "browser/FolderContents.h"
#include "tags/Tags.h"

#include <QMimeData>
#include <QUrl>

ColumnModel::ColumnModel(ReadTags readTags) : readTags_(std::move(readTags)) {}

void ColumnModel::setRows(std::vector<BrowserRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// The reference points into a std::map, whose entries stay put when others are added, so it holds
// until refreshTags clears the map. `i` must be a valid row.
const QList<Tag>& ColumnModel::tags(int i) const {
    const QString& path = row(i).path;
    auto found = tags_.find(path);
    // An empty list is cached too, so a file without tags is also read just once.
    if (found == tags_.end())
        found = tags_.emplace(path, readTags_(path)).first;
    return found->second;
}

void ColumnModel::refreshTags() {
    tags_.clear();
    // An empty model has no first or last index to report.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
}

// The list is flat: a valid parent is a row, and rows have no children.
int ColumnModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ColumnModel::data(const QModelIndex& index, int role) const {
    // row() does not check its argument, so an index past the end has to stop here.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const BrowserRow& r = row(index.row());
    if (role == Qt::DisplayRole)
        return FolderContents::shorten(r.name, nameLimit);
    // What a screen reader says of the row: the whole name and its kind, then where it lives
    // (a search result) and its tags; the selection it learns from the list.
    if (role == Qt::AccessibleTextRole)
        return r.name + (r.isFolder ? QStringLiteral(", folder") : QStringLiteral(", file"));
    if (role == Qt::AccessibleDescriptionRole) {
        QStringList parts;
        if (r.detail)
            parts << *r.detail;
        const QList<Tag>& t = tags(index.row());
        if (!t.isEmpty())
            parts << QStringLiteral("Tags: ") + Tags::names(t);
        return parts.join(QStringLiteral("; "));
    }
    if (role == Qt::ToolTipRole) {
        QStringList lines;
        if (FolderContents::shorten(r.name, nameLimit) != r.name)
            lines << r.name;
        const QList<Tag>& t = tags(index.row());
        if (!t.isEmpty())
            lines << QStringLiteral("Tags: ") + Tags::names(t);
        // The invalid value means no tooltip at all, for a short name without tags.
        return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
    }
    return {};
}

Qt::ItemFlags ColumnModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ColumnModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* ColumnModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex& i : indexes)
        urls << QUrl::fromLocalFile(row(i.row()).path);
    // The caller takes ownership, as Qt expects of mimeData.
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}
