/*
 * Turns calls arriving on the session bus into calls on the dock, and a change of the dock's items
 * into a bus signal. Requests that carry paths pass accept() first, which answers a bad one with
 * an error so that the dock is not asked to act on it. Reads take the current values at each call;
 * nothing is cached here.
 */
#include "app/DockService.h"

#include "app/AppDelegate.h"
#include "groups/GroupStore.h"
#include "model/DockEdge.h"
#include "model/FolderStore.h"
#include "model/Settings.h"
#include "platform/Trace.h"
#include "platform/linux/SessionBus.h"

DockService::DockService(SessionBus& bus, Services services)
    : QDBusAbstractAdaptor(&bus), bus_(bus), s_(services) {
    DockApi::registerTypes();
    setAutoRelaySignals(true);
    connect(&s_.app.dock(), &DockController::keptItemsChanged, this, &DockService::Changed);
}

QString DockService::edge() const {
    return DockEdges::rawValue(s_.app.dock().edge());
}

bool DockService::autoHide() const {
    return Settings(s_.defaults).autoHide();
}

// The error goes out through bus_, and only while a bus call is being handled, since a call from
// within the program has no message to answer. Once it is sent, the slot's own return value, such
// as the empty list from Keep, is not sent as a reply.
bool DockService::accept(const std::optional<QString>& error) {
    if (!error)
        return true;
    if (bus_.calledFromDBus())
        bus_.sendErrorReply(QDBusError::InvalidArgs, *error);
    return false;
}

void DockService::Reveal() {
    s_.app.showDock();
}

void DockService::Hide() {
    s_.app.dock().hide();
}

QStringList DockService::Keep(const QStringList& paths, int index) {
    if (!accept(DockApi::keepError(paths)))
        return {};
    return s_.app.dock().keep(paths, index);
}

void DockService::Remove(const QStringList& paths) {
    if (accept(DockApi::removeError(paths, s_.store.paths())))
        s_.app.dock().removeItems(paths);
}

QList<DockApi::Item> DockService::List() {
    QList<DockApi::Item> items;
    for (const QString& path : s_.store.paths()) {
        if (FolderStore::isSeparator(path)) {
            items.append({QStringLiteral("separator"), {}, {}, {}});
        } else if (const std::optional<QString> id = GroupStore::id(path)) {
            // A group missing from its store still gets an entry, with an empty name and no items,
            // so the list has one entry for each stored path.
            const std::optional<GroupStore::Group> group = s_.groups.group(*id);
            items.append({QStringLiteral("group"),
                          {},
                          group ? group->name : QString(),
                          group ? group->items : QStringList()});
        } else {
            items.append({DockApi::kindOf(path), path, {}, {}});
        }
    }
    return items;
}

void DockService::OpenSettings() {
    s_.app.showSettings();
}

void DockService::Toggle() {
    Trace::line("toggle");
    s_.app.dock().toggleKeyboard();
}

void DockService::Search(const QString& text) {
    s_.app.dock().search(text);
}
