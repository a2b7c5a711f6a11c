#pragma once

#include "model/Tag.h"
#include "platform/Geometry.h"

#include <QIcon>
#include <QPoint>
#include <QWidget>
#include <optional>

class GroupPanel;

// One cell of a group's grid: an item's large icon and name, or the "Add" cell at the end.
class GroupCell : public QWidget {
    Q_OBJECT
public:
    // Moving this far with the button down starts a drag of the item.
    static constexpr int dragDistance = 5;
    static constexpr double iconSide = 52;
    static constexpr double dotDiameter = 11;

    // Without a path, the "Add" cell.
    GroupCell(GroupPanel& owner, std::optional<QString> path, QWidget* parent);
    ~GroupCell() override;

    const std::optional<QString>& path() const { return path_; }
    const QString& name() const { return name_; }
    const QList<Tag>& tags() const { return tags_; }
    bool isHovering() const { return hovering_; }
    bool isFlashing() const { return flashing_; }
    void setFlashing(bool on);
    // Global coordinates; empty while the cell has no window.
    Rect screenRect() const;
    // A click and the context menu at the cell, also assistive technology's actions.
    Q_INVOKABLE void press();
    Q_INVOKABLE void showMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QRectF iconRect() const;
    void paintAddCell(QPainter& p, const QColor& label) const;
    void startDrag();

    GroupPanel& owner_;
    const std::optional<QString> path_;
    bool hovering_ = false;
    std::optional<QPoint> down_;
    QIcon icon_;
    bool flashing_ = false;
    QString name_;
    bool available_ = true;
    QList<Tag> tags_;
};
