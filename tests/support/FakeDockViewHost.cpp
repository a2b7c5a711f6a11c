/*
 * Stands in for the dock's controller in view tests. Calls coming from the view either change the
 * real `folders` store (drops, drag-outs) or leave a trace in counters and string lists a test can
 * read. Grouping calls also write to `groups`, and `groupStoreGroup` reads from there, so a group
 * made by a drop can be looked up straight afterwards. `view` has to be set before the first
 * `relayout`, which calls into it.
 */
#include "FakeDockViewHost.h"

#include "dock/DockView.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

FakeDockViewHost::FakeDockViewHost(Defaults& defaults, Clock& clock)
    : folders(defaults, clock, resolver) {}

// The animation flag is ignored and the view is laid out within the call, so tile positions can be
// read as soon as it returns.
void FakeDockViewHost::relayout(bool) {
    ++relayouts;
    view->fit(2000);
    view->layoutItems(false);
}

std::unique_ptr<QMenu> FakeDockViewHost::optionsMenu() {
    ++menusAsked;
    return nullptr;
}

void FakeDockViewHost::browserToggleGroup(const QString& id, const Rect&, bool rename) {
    toggledGroups << id + (rename ? " rename" : "");
}

// Leaves nothing in `edits`; the effect of a drop shows in `folders`.
void FakeDockViewHost::itemsDropped(const QStringList& paths, int index, bool moved) {
    folders.place(paths, index, moved);
}

void FakeDockViewHost::itemsDroppedOnGroup(const QString& id, const QStringList& paths,
                                           bool fromDock) {
    edits << "onto " + id + ": " + paths.join(", ") + (fromDock ? " from the dock" : "");
}

// Target comes first in the new group, then the dragged tile. The id is fixed, so a second
// grouping replaces the first, and `folders` keeps both entries as they were.
std::optional<QString> FakeDockViewHost::tileDroppedOnTile(const QString& target,
                                                           const QString& dragged) {
    edits << "group " + dragged + " onto " + target;
    groups[QStringLiteral("g1")] = {QStringLiteral("New Group"), {target, dragged}};
    return QStringLiteral("g1");
}

void FakeDockViewHost::tileDraggedOut(const QString& entry, const QString& name) {
    draggedOut << entry + ' ' + name;
    folders.remove(entry);
}

// Only counts the request and gives the scripted answer; an entry taken out by `tileDraggedOut`
// does not come back into `folders`.
bool FakeDockViewHost::undoRemoval() {
    ++undos;
    return undoable;
}

std::optional<QString> FakeDockViewHost::newGroupWith(const QString& entry) {
    edits << "new group with " + entry;
    groups[QStringLiteral("g1")] = {QStringLiteral("New Group"), {entry}};
    return QStringLiteral("g1");
}

void FakeDockViewHost::setMenuOpen(bool open) {
    menuIsOpen = open;
    calls << (open ? QStringLiteral("menuOpen") : QStringLiteral("menuClosed"));
}

void FakeDockViewHost::trackMove(Point from) {
    moves.push_back(from);
}

QIcon FakeDockViewHost::icon(const QString& path, bool) {
    QPixmap square(128, 128);
    square.fill(iconColors.value(path, Qt::red));
    return QIcon(square);
}

void FakeDockViewHost::hoverLabelShow(const QString& name, const QString& detail,
                                      const QWidget* owner, const QRectF& iconRect) {
    labels.push_back({name, detail, owner, iconRect});
}

void FakeDockViewHost::browserToggle(const QString& folder, const Rect&) {
    calls << "toggle " + folder;
}

void FakeDockViewHost::browserTogglePreview(const QString& file, const Rect&) {
    calls << "preview " + file;
}

void FakeDockViewHost::fileActionsReveal(const QString& path) {
    calls << "reveal " + path;
}

void FakeDockViewHost::fileActionsOpen(const QString& path) {
    calls << "open " + path;
}

std::unique_ptr<QMenu> FakeDockViewHost::fileActionsMenu(const QString& path, bool isFolder,
                                                         bool kept, QWidget*) {
    // A kept folder /a gives "fileMenu /a folder kept". The three-argument arg() fills all places
    // in one pass, so a percent sign in the path is not taken for a place marker.
    calls << QStringLiteral("fileMenu %1%2%3")
                 .arg(path, isFolder ? " folder" : "", kept ? " kept" : "");
    auto menu = std::make_unique<QMenu>();
    menu->addAction(QStringLiteral("File Menu"));
    return menu;
}

// Gives a copy, so later changes to `groups` do not reach a caller that holds the result.
std::optional<GroupStore::Group> FakeDockViewHost::groupStoreGroup(const QString& id) const {
    const auto it = groups.find(id);
    return it == groups.end() ? std::nullopt : std::optional(it->second);
}
