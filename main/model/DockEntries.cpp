/*
 * Turns the kept paths, then the open folders, into a list of tiles. A kept path is tested first
 * as a separator, then as a group, and only what is neither reaches exists and isBrowsableFolder.
 * Kept tiles stay in the order given, and open folders that equal no kept path follow them.
 */
#include "model/DockEntries.h"

#include "model/FolderStore.h"
#include "model/Paths.h"

#include <QSet>

namespace DockEntries {

namespace {
bool isInside(const QString& openPath, const QString& item) {
    // The added slash keeps siblings apart: /a/bc is not inside /a/b.
    return openPath.startsWith(item + '/');
}
} // namespace

std::vector<DockEntry> build(const Sources& s) {
    const QSet<QString> open(s.openPaths.begin(), s.openPaths.end());
    auto tagsOf = [&](const QString& p) { return s.readTags ? s.readTags(p) : std::vector<Tag>{}; };
    std::vector<DockEntry> entries;
    for (const QString& p : s.kept) {
        DockEntry e;
        e.path = p;
        e.pinned = true;
        if (FolderStore::isSeparator(p)) {
            entries.push_back(e);
            continue;
        }
        if (auto id = e.groupID()) {
            const QStringList items = s.groupItems ? s.groupItems(*id) : QStringList{};
            // An open path equal to an item counts too, because a group's tile has no open mark of
            // its own.
            for (const QString& o : s.openPaths)
                for (const QString& item : items)
                    if (o == item || isInside(o, item))
                        e.insideOpen = true;
            entries.push_back(e);
            continue;
        }
        e.open = open.contains(p);
        e.front = s.frontPath && *s.frontPath == p;
        e.available = exists(p);
        e.isFolder = isBrowsableFolder(p);
        // A tile that is itself open is not also marked insideOpen.
        if (!e.open)
            for (const QString& o : s.openPaths)
                if (isInside(o, p))
                    e.insideOpen = true;
        if (e.available)
            e.tags = tagsOf(p);
        entries.push_back(e);
    }
    if (s.showOpenFolders) {
        const QSet<QString> kept(s.kept.begin(), s.kept.end());
        for (const QString& q : s.openPaths)
            if (!kept.contains(q))
                entries.push_back(DockEntry{q, false, true, s.frontPath && *s.frontPath == q, true,
                                            true, false, tagsOf(q)});
    }
    return entries;
}

} // namespace DockEntries
