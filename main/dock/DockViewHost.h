#pragma once

#include "groups/GroupStore.h"
#include "model/DockEdge.h"
#include "platform/Geometry.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QIcon;
class QMenu;
class QRectF;
class QWidget;

// What the dock view, its tiles and its grip need from their owner, the dock controller.
// Members that reach objects the controller owns (hover label, browser, group store, file
// actions) carry that object's name as a prefix; changes to what the dock keeps are reported
// as what the user did.
class DockViewHost {
public:
    virtual ~DockViewHost() = default;

    virtual DockEdge edge() const = 0;
    // The dock panel's frame in global coordinates.
    virtual Rect panelFrame() const = 0;
    // Sizes the dock with the view's fit and then lays the view out.
    virtual void relayout(bool animated) = 0;
    // Builds the tiles again from what is kept and what is on disk now.
    virtual void reload() = 0;

    virtual void setInternalDragActive(bool active) = 0;
    virtual void dragEntered() = 0;
    virtual void dragExited() = 0;

    virtual void searchChanged(const QString& text) = 0;
    virtual void searchFocused() = 0;
    // A press in the search field: the dock, a window that never takes the keyboard by
    // itself, takes it for typing.
    virtual void searchPressed() = 0;
    // A fresh options menu, or none.
    virtual std::unique_ptr<QMenu> optionsMenu() = 0;

    // Hides the hover label when `owner` has it; with no owner, unconditionally.
    virtual void hoverLabelHide(const QWidget* owner) = 0;
    // The dock gives the keyboard back (Escape, the shortcut again).
    virtual void letGo() = 0;
    virtual void browserFocusList() = 0;
    virtual void browserOpenFirst() = 0;
    virtual void browserToggleGroup(const QString& id, const Rect& from, bool rename) = 0;

    // What the user did to what the dock keeps; the view changes no store itself.
    // Items dropped into the dock at kept position `index`; `moved` for one of the dock's own
    // kept tiles moved within it (the index then leaves it out).
    virtual void itemsDropped(const QStringList& paths, int index, bool moved) = 0;
    // Items dropped onto a group's tile (nothing for a group that no longer exists);
    // `fromDock` for one of the dock's own tiles, which then leaves the dock.
    virtual void itemsDroppedOnGroup(const QString& id, const QStringList& paths,
                                     bool fromDock) = 0;
    // The dock's tile `dragged` dropped onto the kept tile `target`: the two become a group
    // in its place. Returns the group's id; absent when no group could be made.
    virtual std::optional<QString> tileDroppedOnTile(const QString& target,
                                                     const QString& dragged) = 0;
    // A kept tile let go on the bare desktop: it leaves the dock, for a moment undoably.
    // `name` is what its tile shows.
    virtual void tileDraggedOut(const QString& entry, const QString& name) = 0;
    // Puts back the tile dragged out a moment ago; false when there is none.
    virtual bool undoRemoval() = 0;
    // Menu commands on a kept entry. A new group's id is returned, if one was made.
    virtual std::optional<QString> newGroupWith(const QString& entry) = 0;
    virtual void ungroup(const QString& entry) = 0;
    virtual void addSeparatorAfter(const QString& entry) = 0;
    virtual void removeFromDock(const QString& entry) = 0;

    virtual bool isShown() const = 0;
    // The pointer in global coordinates.
    virtual Point pointerLocation() const = 0;
    virtual bool menuOpen() const = 0;
    // A tile's or the grip's menu opened or closed; while one is open the label stays hidden.
    virtual void setMenuOpen(bool open) = 0;
    virtual bool internalDragActive() const = 0;
    virtual bool movingDock() const = 0;
    // Runs the grip drag that moves the dock, from the press at `from` (global coordinates).
    virtual void trackMove(Point from) = 0;
    virtual QIcon icon(const QString& path, bool available) = 0;
    virtual void beep() = 0;
    // The name of the application that opens folders; empty when none is set up.
    virtual QString fileManagerName() const = 0;
    // Shows the hover label for `owner`, pointing at `iconRect` (owner coordinates), beside
    // the dock panel on the dock's edge.
    virtual void hoverLabelShow(const QString& name, const QString& detail, const QWidget* owner,
                                const QRectF& iconRect) = 0;
    virtual void browserCloseAll() = 0;
    virtual void browserToggle(const QString& folder, const Rect& from) = 0;
    virtual void browserTogglePreview(const QString& file, const Rect& from) = 0;
    // The open group panel, if any, asks for items to add.
    virtual void browserGroupAddItems() = 0;
    virtual void fileActionsReveal(const QString& path) = 0;
    virtual void fileActionsOpen(const QString& path) = 0;
    // The context menu of one file or folder; `anchor` is the view it was asked for from.
    virtual std::unique_ptr<QMenu> fileActionsMenu(const QString& path, bool isFolder, bool kept,
                                                   QWidget* anchor) = 0;
    virtual std::optional<GroupStore::Group> groupStoreGroup(const QString& id) const = 0;
};
