#pragma once

#include "browser/BrowserRow.h"
#include "model/Tag.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <functional>
#include <map>
#include <vector>

// A column's rows for its list view. Tags are read when a row is first shown, not for the
// whole folder.
class ColumnModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Names longer than this are shortened in the row and shown whole in its tooltip.
    static constexpr int nameLimit = 56;

    using ReadTags = std::function<QList<Tag>(const QString& path)>;
    explicit ColumnModel(ReadTags readTags);

    void setRows(std::vector<BrowserRow> rows);
    const std::vector<BrowserRow>& rows() const { return rows_; }
    const BrowserRow& row(int i) const { return rows_[size_t(i)]; }
    const QList<Tag>& tags(int i) const;
    // Reads tags again as rows are next shown.
    void refreshTags();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // Dragged rows are their files.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    ReadTags readTags_;
    std::vector<BrowserRow> rows_;
    mutable std::map<QString, QList<Tag>> tags_;
};
