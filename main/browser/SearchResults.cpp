/*
 * Turns search hits into rows and words the status line. rows() keeps the items' order and asks
 * location() for each detail line; nothing here touches the disk or keeps state.
 */
#include "browser/SearchResults.h"

#include "model/Paths.h"

namespace {

const QString separator = QStringLiteral(" \u203A ");

// The path with a trailing "/", so that "/a" holds "/a/b" but not "/ab".
QString asPrefix(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// "/a/b" gives "/a"; "/a" and a path without a slash both give "/".
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

namespace SearchResults {

QString location(const QString& path, const QStringList& kept, const QString& home) {
    const QString parent = parentOf(path);
    const QString* deepest = nullptr;
    // The longest kept path that holds the parent wins; of two equally long ones the first stays.
    for (const QString& k : kept)
        if ((parent == k || parent.startsWith(asPrefix(k))) &&
            (!deepest || k.size() > deepest->size()))
            deepest = &k;
    if (!deepest)
        return displayable(withTilde(parent, home));
    // The root has no name of its own, so it stands as "/": with "/" kept, the folder "/etc/x"
    // reads "/ › etc › x".
    const QString name = deepest->section(u'/', -1, -1, QString::SectionSkipEmpty);
    QStringList parts{name.isEmpty() ? *deepest : name};
    parts << parent.mid(deepest->size()).split(u'/', Qt::SkipEmptyParts);
    return displayable(parts.join(separator));
}

std::vector<BrowserRow> rows(const std::vector<SearchItem>& items, const QStringList& kept,
                             const QString& home) {
    std::vector<BrowserRow> out;
    out.reserve(items.size());
    for (const SearchItem& item : items)
        out.push_back({item.path, item.name, item.isFolder, location(item.path, kept, home)});
    return out;
}

// The order of the cases matters: an index still without items is reported before any count, and a
// cut-off list before the plain total.
QString status(bool building, bool hasItems, int shown, int total) {
    if (building && !hasItems)
        return QStringLiteral("Listing your folders… results in a moment");
    if (total <= 0)
        return building ? QStringLiteral("No match yet - still listing your folders…")
                        : QStringLiteral("No match in the dock's folders");
    if (shown < total)
        return QStringLiteral("First %1 of %2 - type more to narrow it down").arg(shown).arg(total);
    // Gives "1 match" or "2 matches", with the updating note added while the index is still
    // building.
    return QStringLiteral("%1 match%2%3")
        .arg(total)
        .arg(total == 1 ? "" : "es")
        .arg(building ? QStringLiteral(" · updating…") : QString());
}

} // namespace SearchResults
