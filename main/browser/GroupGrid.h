#pragma once

#include <QSet>
#include <QStringList>
#include <QWidget>
#include <vector>

class GroupCell;
class GroupPanel;
class QMimeData;

// The cells of a group, row by row, the "Add" cell last. Files dropped on it join the group.
class GroupGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr double flashSeconds = 2.5;

    explicit GroupGrid(GroupPanel& owner);
    ~GroupGrid() override;

    void setItems(const QStringList& paths);
    void layoutCells(int columns);
    // Highlights the cells of these paths for a moment.
    void flash(const QSet<QString>& paths);

    const std::vector<GroupCell*>& cells() const { return cells_; }
    bool isDropping() const { return dropping_; }
    // The dragged files that may join: present ones not yet in the group.
    QStringList usablePaths(const QMimeData& data) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setDropping(bool on);

    GroupPanel& owner_;
    // Children of the grid.
    std::vector<GroupCell*> cells_;
    bool dropping_ = false;
};
