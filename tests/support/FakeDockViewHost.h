#pragma once

#include "ManualQueue.h"
#include "dock/DockViewHost.h"
#include "model/FolderStore.h"

#include <QColor>
#include <QMap>
#include <QRectF>
#include <map>
#include <vector>

class Clock;
class Defaults;
class DockView;

// The controller as the dock view, its tiles and its grip see it. It keeps a real folder
// store that drops, removals and separators go to, scripted groups and state, and records
// every call; relayout fits a long edge and lays the view out at once.
struct FakeDockViewHost : DockViewHost {
    struct LabelShow {
        QString name;
        QString detail;
        const QWidget* owner = nullptr;
        QRectF iconRect;
    };

    FakeDockViewHost(Defaults& defaults, Clock& clock);

    DockEdge edge() const override { return dockEdge; }
    Rect panelFrame() const override { return panel; }
    void relayout(bool animated) override;
    void reload() override { calls << QStringLiteral("reload"); }
    void setInternalDragActive(bool active) override { dragActive = active; }
    void dragEntered() override { ++entered; }
    void dragExited() override { ++exited; }
    void searchChanged(const QString& text) override { searches << text; }
    void searchFocused() override { ++focused; }
    void searchPressed() override { ++pressed; }
    std::unique_ptr<QMenu> optionsMenu() override;
    void hoverLabelHide(const QWidget* owner) override { hoverHidden.push_back(owner); }
    void letGo() override { ++letGoes; }
    void browserFocusList() override { ++focusList; }
    void browserOpenFirst() override { ++openFirst; }
    void browserToggleGroup(const QString& id, const Rect& from, bool rename) override;
    void itemsDropped(const QStringList& paths, int index, bool moved) override;
    void itemsDroppedOnGroup(const QString& id, const QStringList& paths, bool fromDock) override;
    // Makes group "g1".
    std::optional<QString> tileDroppedOnTile(const QString& target,
                                             const QString& dragged) override;
    void tileDraggedOut(const QString& entry, const QString& name) override;
    bool undoRemoval() override;
    // Makes group "g1".
    std::optional<QString> newGroupWith(const QString& entry) override;
    void ungroup(const QString& entry) override { edits << "ungroup " + entry; }
    void addSeparatorAfter(const QString& entry) override { folders.addSeparator(entry); }
    void removeFromDock(const QString& entry) override { folders.remove(entry); }

    bool isShown() const override { return shown; }
    Point pointerLocation() const override { return pointer; }
    bool menuOpen() const override { return menuIsOpen; }
    void setMenuOpen(bool open) override;
    bool internalDragActive() const override { return dragActive; }
    bool movingDock() const override { return moving; }
    void trackMove(Point from) override;
    // A plain square of the path's colour in `iconColors`, red when it has none.
    QIcon icon(const QString& path, bool available) override;
    void beep() override { calls << QStringLiteral("beep"); }
    QString fileManagerName() const override { return QStringLiteral("Files"); }
    void hoverLabelShow(const QString& name, const QString& detail, const QWidget* owner,
                        const QRectF& iconRect) override;
    void browserCloseAll() override { calls << QStringLiteral("closeAll"); }
    void browserToggle(const QString& folder, const Rect& from) override;
    void browserTogglePreview(const QString& file, const Rect& from) override;
    void browserGroupAddItems() override { calls << QStringLiteral("addItems"); }
    void fileActionsReveal(const QString& path) override;
    void fileActionsOpen(const QString& path) override;
    // A menu holding one item, "File Menu".
    std::unique_ptr<QMenu> fileActionsMenu(const QString& path, bool isFolder, bool kept,
                                           QWidget* anchor) override;
    std::optional<GroupStore::Group> groupStoreGroup(const QString& id) const override;

    ManualQueue resolver;
    FolderStore folders;
    DockView* view = nullptr;
    DockEdge dockEdge = DockEdge::left;
    Rect panel{0, 0, 92, 2000};
    bool shown = true;
    Point pointer{-1000, -1000};
    bool menuIsOpen = false;
    bool dragActive = false;
    bool moving = false;
    // Whether there is a tile to put back for Ctrl+Z.
    bool undoable = true;
    std::map<QString, GroupStore::Group> groups;
    QMap<QString, QColor> iconColors;

    int relayouts = 0;
    int entered = 0;
    int exited = 0;
    QStringList searches;
    int focused = 0;
    int pressed = 0;
    int menusAsked = 0;
    std::vector<const QWidget*> hoverHidden;
    std::vector<LabelShow> labels;
    int focusList = 0;
    int letGoes = 0;
    int openFirst = 0;
    QStringList toggledGroups;
    // The grouping edits, as "what argument".
    QStringList edits;
    // The tiles dragged out, as "path name", and how often Ctrl+Z asked to put one back.
    QStringList draggedOut;
    int undos = 0;
    std::vector<Point> moves;
    // The tile and grip actions in order, as "what argument".
    QStringList calls;
};
