#pragma once

#include "model/DockEdge.h"
#include "platform/Geometry.h"

#include <QString>
#include <QStringList>
#include <memory>

class FolderStore;
class QMenu;
class QWidget;

// What the dock view needs from its owner, the dock controller. Members that stand in for
// objects the controller will own later (hover label, browser, group store) carry that
// object's name as a prefix.
class DockViewHost {
public:
    virtual ~DockViewHost() = default;

    virtual DockEdge edge() const = 0;
    virtual FolderStore& store() = 0;
    // The dock panel's frame in global coordinates.
    virtual Rect panelFrame() const = 0;
    // Sizes the dock with the view's fit and then lays the view out.
    virtual void relayout(bool animated) = 0;

    virtual void setInternalDragActive(bool active) = 0;
    virtual void dragEntered() = 0;
    virtual void dragExited() = 0;

    virtual void searchChanged(const QString& text) = 0;
    virtual void searchFocused() = 0;
    // A fresh options menu, or none.
    virtual std::unique_ptr<QMenu> optionsMenu() = 0;

    // Hides the hover label when `owner` has it; with no owner, unconditionally.
    virtual void hoverLabelHide(const QWidget* owner) = 0;
    virtual void browserFocusList() = 0;
    virtual void browserOpenFirst() = 0;
    virtual void browserToggleGroup(const QString& id, const Rect& from, bool rename) = 0;
    // Returns the new group's id.
    virtual QString groupStoreCreate(const QString& name, const QStringList& items) = 0;
    // Does nothing for a group that no longer exists.
    virtual void groupStoreAdd(const QString& id, const QStringList& items) = 0;
};
