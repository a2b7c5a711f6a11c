/*
 * Passes the dock view's requests on to the controller and hands the answers back as they are.
 * Most calls go to a method of the controller or to its browser port; the panel, the group store,
 * the desktop, the mover, the workspace and the file actions are reached through private members,
 * which a nested class may use. The object keeps no state besides its reference to the controller,
 * so an answer reflects the moment of the call. The panel and the mover must have been built
 * before a call that uses them.
 */
#pragma once

// The controller's host object for the dock view; included only by the controller.

#include "dock/DockController.h"
#include "dock/DockMover.h"
#include "dock/DockViewHost.h"
#include "dock/HoverLabel.h"
#include "groups/GroupStore.h"
#include "model/FolderStore.h"
#include "platform/Workspace.h"
#include "ports/FileActionsPort.h"

#include <QMenu>

// The dock view's host. Its names follow the view's needs, some of which clash with the
// controller's own fields, so it is a separate object that forwards to the controller.
class DockController::ViewHost : public DockViewHost {
public:
    // The reference is not owned. The controller holds this object in its viewHost_ pointer, so
    // the host does not outlast what it refers to.
    explicit ViewHost(DockController& c) : c_(c) {}
    DockEdge edge() const override { return c_.edge(); }
    // Reads through panel_ directly, so it may be called only once the panel has been built.
    Rect panelFrame() const override { return c_.panel_->frame(); }
    void relayout(bool animated) override { c_.relayout(animated); }
    void setInternalDragActive(bool active) override { c_.setInternalDragActive(active); }
    void dragEntered() override { c_.dragEntered(); }
    void dragExited() override { c_.dragExited(); }
    void searchChanged(const QString& text) override { c_.searchChanged(text); }
    void searchFocused() override { c_.searchFocused(); }
    void searchPressed() override { c_.searchPressed(); }
    std::unique_ptr<QMenu> optionsMenu() override { return c_.optionsMenu(); }
    // Tests the field instead of calling hoverLabel(), which would create a label merely to hide
    // it.
    void hoverLabelHide(const QWidget* owner) override {
        if (c_.hoverLabel_)
            c_.hoverLabel_->hide(owner);
    }
    void browserFocusList() override { c_.browser().focusList(); }
    void browserOpenFirst() override { c_.browser().openFirst(); }
    // `from` is the tile's place on the screen. The tile passes `rename` as true for its rename
    // command and for a group it has just made.
    void browserToggleGroup(const QString& id, const Rect& from, bool rename) override {
        c_.browser().toggleGroup(id, from, rename);
    }
    void itemsDropped(const QStringList& paths, int index, bool moved) override {
        c_.itemsDropped(paths, index, moved);
    }
    void itemsDroppedOnGroup(const QString& id, const QStringList& paths, bool fromDock) override {
        c_.itemsDroppedOnGroup(id, paths, fromDock);
    }
    std::optional<QString> tileDroppedOnTile(const QString& target,
                                             const QString& dragged) override {
        return c_.tileDroppedOnTile(target, dragged);
    }
    void tileDraggedOut(const QString& entry, const QString& name) override {
        c_.tileDraggedOut(entry, name);
    }
    bool undoRemoval() override { return c_.undoRemoval(); }
    std::optional<QString> newGroupWith(const QString& entry) override {
        return c_.newGroupWith(entry);
    }
    void ungroup(const QString& entry) override { c_.ungroup(entry); }
    void addSeparatorAfter(const QString& entry) override { c_.addSeparatorAfter(entry); }
    void removeFromDock(const QString& entry) override { c_.removeFromDock(entry); }
    // The group comes back by value, so a caller holds a copy; an absent one is how a tile learns
    // that its group is gone.
    std::optional<GroupStore::Group> groupStoreGroup(const QString& id) const override {
        return c_.groups_.group(id);
    }
    bool isShown() const override { return c_.isShown(); }
    Point pointerLocation() const override { return c_.desktop_.pointerLocation(); }
    bool menuOpen() const override { return c_.menuOpen(); }
    void setMenuOpen(bool open) override { c_.setMenuOpen(open); }
    bool internalDragActive() const override { return c_.internalDragActive(); }
    bool movingDock() const override { return c_.mover_->moving(); }
    // The tile knows only its own texts and icon; the panel's frame and the edge are added here.
    // Unlike hiding, this goes through hoverLabel() and so may create the label.
    void hoverLabelShow(const QString& name, const QString& detail, const QWidget* owner,
                        const QRectF& iconRect) override {
        c_.hoverLabel().show(name, detail, owner, iconRect, c_.panel_->frame(), c_.edge());
    }
    void browserCloseAll() override { c_.browser().closeAll(); }
    // Picks the overload that follows the real pointer, so the call returns only when the grip is
    // released.
    void trackMove(Point from) override { c_.trackMove(from); }
    QIcon icon(const QString& path, bool available) override { return c_.icon(path, available); }
    void beep() override { c_.workspace_.beep(); }
    void browserToggle(const QString& folder, const Rect& from) override {
        c_.browser().toggle(folder, from);
    }
    void browserTogglePreview(const QString& file, const Rect& from) override {
        c_.browser().togglePreview(file, from);
    }
    void browserGroupAddItems() override { c_.browser().groupAddItems(); }
    void fileActionsReveal(const QString& path) override { c_.fileActions_.reveal(path); }
    void fileActionsOpen(const QString& path) override { c_.fileActions_.open(path); }
    std::unique_ptr<QMenu> fileActionsMenu(const QString& path, bool isFolder, bool kept,
                                           QWidget* anchor) override {
        return c_.fileActions_.menu(path, isFolder, kept, anchor);
    }

private:
    DockController& c_;
};
