#pragma once

#include "model/DockEntry.h"
#include "platform/Geometry.h"

#include <QIcon>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <memory>
#include <optional>

class DockView;
class DockViewHost;
class QMenu;
class QPainterPath;

// One tile of the dock: a kept folder or file, a separator, a group, or a folder only open
// in the file manager. It draws itself, shows the hover label, turns a click into the
// matching action, starts the drag that moves it in the dock or removes it, and builds its
// context menu.
class DockItemView : public QWidget {
    Q_OBJECT
public:
    // A press followed by a move of more than this (points) starts a drag, not a click.
    static constexpr double clickSlop = 5;
    // How many item icons a group tile shows, as many as the group panel has columns.
    static constexpr int groupIconCount = 4;

    DockItemView(const DockEntry& entry, DockView& dockView);

    const DockEntry& entry() const { return entry_; }
    // A different entry refreshes the tile.
    void setEntry(const DockEntry& entry);
    void refresh();
    void refreshGroup();

    bool dropTarget() const { return dropTarget_; }
    void setDropTarget(bool on);

    const QString& name() const { return name_; }
    bool hovering() const { return hovering_; }
    // Where the icon goes, in tile coordinates.
    QRectF iconRect() const;
    // The tile's bounds in global coordinates; absent when it is in no window.
    std::optional<Rect> screenRect() const;
    QFont nameFont() const;

    // Shows the hover label with the tile's name and detail, when the dock allows it.
    void showNameBubble();
    // After the tile or the dock has moved: the hovered tile's label follows it while the
    // pointer is still on it; otherwise the tile is no longer hovered and the label goes.
    void followPointer();
    // The second line of the hover label.
    QString detail() const;
    // The picture that follows the pointer while the tile is dragged: its icon alone.
    QPixmap dragImage() const;
    // The context menu; building it closes the browser's panels.
    std::unique_ptr<QMenu> contextMenu();
    // What a click does, and the context menu shown at the tile: also the keyboard's and
    // assistive technology's actions on the tile.
    Q_INVOKABLE void press();
    Q_INVOKABLE void showMenu();
    // The name assistive technology reads: the label, the kind and the state.
    QString accessibleLabel() const;

    static bool isDragDistance(QPointF from, QPointF to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    DockViewHost& host() const;
    bool isSeparator() const;
    bool vertical() const;
    double lineHeight() const;
    void click(Qt::KeyboardModifiers modifiers);
    void startDrag();
    void addPinnedItems(QMenu& menu, const Rect& rect);
    void paintGroupBox(QPainter& p, const QColor& label) const;
    // The icon with the two points around it that a group's box takes.
    QRectF iconBox() const;
    void paintOpenDot(QPainter& p, const QColor& accent) const;
    void paintFocusRing(QPainter& p, const QPainterPath& card, const QColor& accent) const;

    DockView& dockView_;
    DockEntry entry_;
    QIcon icon_;
    QString name_;
    bool hovering_ = false;
    std::optional<QPointF> downPos_;
    bool dragging_ = false;
    QList<QIcon> groupIcons_;
    bool dropTarget_ = false;
};
