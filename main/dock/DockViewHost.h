#pragma once

#include "groups/GroupStore.h"
#include "model/DockEdge.h"
#include "platform/Geometry.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class FolderStore;
class QIcon;
class QMenu;
class QRectF;
class QWidget;

// What the dock view, its tiles and its grip need from their owner, the dock controller.
// Members that stand in for objects the controller will own later (hover label, browser,
// group store, file actions) carry that object's name as a prefix.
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

    // What the tiles and the grip ask for. Each does what a controller without that part yet
    // would do, so the dock works while the parts arrive one by one.
    virtual bool isShown() const;
    virtual bool menuOpen() const;
    // A tile's or the grip's menu opened or closed; while one is open the label stays hidden.
    virtual void setMenuOpen(bool open);
    virtual bool internalDragActive() const;
    virtual bool movingDock() const;
    // Runs the grip drag that moves the dock, from the press at `from` (global coordinates).
    virtual void trackMove(Point from);
    virtual QIcon icon(const QString& path, bool available);
    virtual void beep();
    // Shows the hover label for `owner`, pointing at `iconRect` (owner coordinates), beside
    // the dock panel on the dock's edge.
    virtual void hoverLabelShow(const QString& name, const QString& detail, const QWidget* owner,
                                const QRectF& iconRect);
    virtual void browserCloseAll();
    virtual void browserToggle(const QString& folder, const Rect& from);
    virtual void browserTogglePreview(const QString& file, const Rect& from);
    // The open group panel, if any, asks for items to add.
    virtual void browserGroupAddItems();
    virtual void fileActionsReveal(const QString& path);
    virtual void fileActionsOpen(const QString& path);
    // The context menu of one file or folder; `anchor` is the view it was asked for from.
    virtual std::unique_ptr<QMenu> fileActionsMenu(const QString& path, bool isFolder, bool kept,
                                                   QWidget* anchor);
    virtual std::optional<GroupStore::Group> groupStoreGroup(const QString& id) const;
    virtual void groupStoreDelete(const QString& id);
};
