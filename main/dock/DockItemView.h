#pragma once

#include "model/DockEntry.h"
#include "platform/Geometry.h"

#include <QIcon>
#include <QRectF>
#include <QWidget>
#include <optional>

class DockView;

// One tile of the dock: its icon and name, or a separator line.
class DockItemView : public QWidget {
    Q_OBJECT
public:
    DockItemView(const DockEntry& entry, DockView& dockView);

    const DockEntry& entry() const { return entry_; }
    // A different entry refreshes the tile.
    void setEntry(const DockEntry& entry);
    void refresh();
    void refreshGroup();

    bool dropTarget() const { return dropTarget_; }
    void setDropTarget(bool on);

    const QString& name() const { return name_; }
    // Where the icon goes, in tile coordinates.
    QRectF iconRect() const;
    // The tile's bounds in global coordinates; absent when it is in no window.
    std::optional<Rect> screenRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isSeparator() const;
    // The name label's font and its line height.
    QFont nameFont() const;
    double lineHeight() const;

    DockView& dockView_;
    DockEntry entry_;
    QIcon icon_;
    QString name_;
    bool dropTarget_ = false;
};
