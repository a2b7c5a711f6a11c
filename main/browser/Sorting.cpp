/*
 * Sorts a browser column's rows in two steps and keeps the chosen keys in the defaults. read()
 * fetches one value per path from file attributes, tags or the recently used list, and order()
 * compares those values without touching the files again. lastUsed() supplies the dates for the
 * last-opened key by parsing the desktop's XML list. A stored key that is not recognised falls
 * back to name for folders and relevance for searches.
 */
#include "browser/Sorting.h"

#include "browser/FileStat.h"
#include "browser/FolderContents.h"
#include "platform/Defaults.h"
#include "platform/LocalPath.h"
#include "platform/NameOrder.h"
#include "tags/Tags.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>

namespace {

// Keys under which the choices are stored: renaming one here loses what users have already set.
const QString folderKeyName = QStringLiteral("sortBy");
const QString searchKeyName = QStringLiteral("searchSortBy");
const QString foldersOnTopName = QStringLiteral("foldersOnTop");

std::optional<qint64> nanosFromIso(QStringView text) {
    const QDateTime t = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    // Nanoseconds reach only the years 1677 to 2262: a date beyond sorts as the last of them.
    constexpr qint64 nanosPerMs = 1000000;
    // Dividing the limit first keeps the product in range: most is 9223372036854 ms, and times
    // 1000000 that is still just below the 64-bit maximum.
    constexpr qint64 most = std::numeric_limits<qint64>::max() / nanosPerMs;
    return std::clamp(t.toMSecsSinceEpoch(), -most, most) * nanosPerMs;
}

Sorting::Value valueOf(const QString& path, SortKey key, const QMap<QString, int>& learned,
                       const std::map<QString, qint64>& used) {
    // Tags need no file attributes, so they are handled before FileStat::read().
    if (key == SortKey::tags) {
        const QList<Tag> tags = Tags::readFile(path, learned);
        return {tags.isEmpty() ? QString() : tags.first().name, std::nullopt};
    }
    const std::optional<FileStat> st = FileStat::read(path);
    switch (key) {
    case SortKey::kind:
        return {st ? FolderContents::kind(path, st->isDirectory) : QString(), std::nullopt};
    case SortKey::lastOpened: {
        // An entry in the desktop's list wins over the file's access time, which serves for files
        // the list does not hold.
        const auto u = used.find(path);
        if (u != used.end())
            return {{}, u->second};
        return {{}, st ? std::optional(st->accessed) : std::nullopt};
    }
    case SortKey::added:
        return {{}, st ? std::optional(st->changed) : std::nullopt};
    case SortKey::modified:
        return {{}, st ? std::optional(st->modified) : std::nullopt};
    case SortKey::created:
        return {{}, st ? st->created : std::nullopt};
    case SortKey::size:
        // A directory has no file size.
        return {{}, st && !st->isDirectory ? st->size : -1};
    default:
        return {};
    }
}

// A row with what it is compared by, each read or made once per sort.
struct Entry {
    // Borrowed pointers into the rows and values given to order(), which have to stay in place
    // until the sorted rows are copied out.
    const BrowserRow* row;
    const Sorting::Value* value;
    QByteArray nameKey;
};

int byName(const Entry& a, const Entry& b) {
    return a.nameKey < b.nameKey ? -1 : b.nameKey < a.nameKey ? 1 : 0;
}

// Negative when a comes first under the key's rule, with the name as every rule's tie-break.
int compareEntries(const Entry& a, const Entry& b, SortKey key) {
    const Sorting::Value& va = *a.value;
    const Sorting::Value& vb = *b.value;
    switch (key) {
    case SortKey::kind:
        return va.text == vb.text ? byName(a, b)
                                  : NameOrder::forThisThread().compare(va.text, vb.text);
    case SortKey::lastOpened:
    case SortKey::added:
    case SortKey::modified:
    case SortKey::created:
        // Newest first, undated last.
        if (va.number == vb.number)
            return byName(a, b);
        // Two undated rows were equal above, so one of the two has a date here and goes first.
        if (!va.number || !vb.number)
            return va.number ? -1 : 1;
        return *va.number > *vb.number ? -1 : 1;
    case SortKey::size:
        if (va.number == vb.number)
            return byName(a, b);
        // Largest first: sizes 500 and 0 come before a directory, whose −1 is below a real size.
        return va.number.value_or(-1) > vb.number.value_or(-1) ? -1 : 1;
    case SortKey::tags:
        // Untagged rows go after tagged ones, whatever their names.
        if (va.text.isEmpty() != vb.text.isEmpty())
            return va.text.isEmpty() ? 1 : -1;
        return va.text == vb.text ? byName(a, b)
                                  : NameOrder::forThisThread().compare(va.text, vb.text);
    default:
        return byName(a, b);
    }
}

} // namespace

namespace Sorting {

Values read(const std::vector<BrowserRow>& rows, SortKey key, const QMap<QString, int>& learned,
            const LastUsed& used) {
    Values values;
    if (key == SortKey::name || key == SortKey::relevance)
        return values;
    // Asking contains() first matters for a path listed twice: emplace() would have its argument
    // made, and the file read again, before finding the path taken.
    for (const BrowserRow& row : rows)
        if (!values.contains(row.path))
            values.emplace(row.path, valueOf(row.path, key, learned, used));
    return values;
}

std::vector<BrowserRow> order(const std::vector<BrowserRow>& rows, SortKey key, bool foldersOnTop,
                              const Values& values) {
    if (key == SortKey::relevance)
        return rows;
    // Used for a row that has no value; declared outside the loop because the entries point to it.
    const Value none;
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (const BrowserRow& r : rows) {
        const auto v = values.find(r.path);
        entries.push_back(
            {&r, v == values.end() ? &none : &v->second, NameOrder::forThisThread().key(r.name)});
    }
    // Folders move to the front and firstFile marks where the files start. Rows b.txt, Z/, a.txt,
    // A/ become Z/, A/, b.txt, a.txt, and the two sorts by name then give A/, Z/, a.txt, b.txt.
    // With folders not on top firstFile is the beginning, so the first sort has nothing to do and
    // the second takes the whole list.
    const auto firstFile =
        foldersOnTop ? std::stable_partition(entries.begin(), entries.end(),
                                             [](const Entry& e) { return e.row->isFolder; })
                     : entries.begin();
    const auto less = [key](const Entry& a, const Entry& b) {
        return compareEntries(a, b, key) < 0;
    };
    std::stable_sort(entries.begin(), firstFile, less);
    std::stable_sort(firstFile, entries.end(), less);
    std::vector<BrowserRow> sorted;
    sorted.reserve(rows.size());
    for (const Entry& e : entries)
        sorted.push_back(*e.row);
    return sorted;
}

std::vector<BrowserRow> sort(const std::vector<BrowserRow>& rows, SortKey key, bool foldersOnTop,
                             const QMap<QString, int>& learned, const LastUsed& used) {
    return order(rows, key, foldersOnTop, read(rows, key, learned, used));
}

LastUsed lastUsed(const QString& xbelPath) {
    LastUsed used;
    const std::unique_ptr<QFile> file = LocalPath::openForReading(xbelPath);
    if (!file)
        return used;
    QXmlStreamReader xml(file.get());
    // A malformed document also ends this loop, and the entries read before the error are kept.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("bookmark"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const std::optional<QString> path =
            LocalPath::fromFileUri(a.value(QLatin1String("href")).toString());
        std::optional<qint64> when = nanosFromIso(a.value(QLatin1String("visited")));
        if (!when)
            when = nanosFromIso(a.value(QLatin1String("modified")));
        if (path && when) {
            // A new slot starts at 0. A file listed twice, with times 5 and 9, ends at 9 in either
            // order.
            qint64& slot = used[*path];
            slot = std::max(slot, *when);
        }
    }
    return used;
}

QString recentlyUsedPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/recently-used.xbel");
}

SortKey folderKey(const Defaults& defaults) {
    return SortKeys::fromRaw(defaults.stringForKey(folderKeyName).value_or(QString()))
        .value_or(SortKey::name);
}

void setFolderKey(Defaults& defaults, SortKey key) {
    defaults.set(folderKeyName, SortKeys::raw(key));
}

SortKey searchKey(const Defaults& defaults) {
    return SortKeys::fromRaw(defaults.stringForKey(searchKeyName).value_or(QString()))
        .value_or(SortKey::relevance);
}

void setSearchKey(Defaults& defaults, SortKey key) {
    defaults.set(searchKeyName, SortKeys::raw(key));
}

bool foldersOnTop(const Defaults& defaults) {
    // Just a stored boolean counts: a missing value, or text such as "false", gives true.
    const QVariant v = defaults.object(foldersOnTopName);
    return v.typeId() == QMetaType::Bool ? v.toBool() : true;
}

void setFoldersOnTop(Defaults& defaults, bool on) {
    defaults.set(foldersOnTopName, on);
}

} // namespace Sorting
