#pragma once

#include "browser/BrowserRow.h"
#include "browser/SortKey.h"

#include <QMap>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class Defaults;

// Ordering a column's rows by a sort key, and the stored choice of key.
namespace Sorting {

// What a key compares for one row: the text (kind, first tag's name; empty when missing) or
// the number (a date in nanoseconds, absent when missing; a size, −1 when missing).
struct Value {
    QString text;
    std::optional<qint64> number;
    bool operator==(const Value&) const = default;
};
using Values = std::map<QString, Value>;

// Last use of each file, in nanoseconds since 1970.
using LastUsed = std::map<QString, qint64>;

// Reads the key's value of every row once (none for name and relevance). Tags' colours come
// from `learned`; `used` is what the desktop's list of recently used files holds.
Values read(const std::vector<BrowserRow>& rows, SortKey key, const QMap<QString, int>& learned,
            const LastUsed& used);
// The rows in the key's order with those values; ties keep their input order. Relevance keeps
// the input order, folders on top or not.
std::vector<BrowserRow> order(const std::vector<BrowserRow>& rows, SortKey key, bool foldersOnTop,
                              const Values& values);
// read, then order.
std::vector<BrowserRow> sort(const std::vector<BrowserRow>& rows, SortKey key, bool foldersOnTop,
                             const QMap<QString, int>& learned, const LastUsed& used);

// Last use of each file in a recently-used.xbel file: its latest visit, else its latest
// change there; empty when the file is missing or unreadable. Reads a file: not on the main
// thread.
LastUsed lastUsed(const QString& xbelPath);
// The desktop's recently used list ($XDG_DATA_HOME/recently-used.xbel).
QString recentlyUsedPath();

// The stored choices, read afresh each time.
SortKey folderKey(const Defaults& defaults);
void setFolderKey(Defaults& defaults, SortKey key);
SortKey searchKey(const Defaults& defaults);
void setSearchKey(Defaults& defaults, SortKey key);
bool foldersOnTop(const Defaults& defaults);
void setFoldersOnTop(Defaults& defaults, bool on);

} // namespace Sorting
