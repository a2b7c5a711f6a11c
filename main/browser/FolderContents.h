#pragma once

#include "model/Tag.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

// Listing one folder for the browser, names shortened for display and a file's info line.
// No widgets: safe to call without a GUI.
namespace FolderContents {

struct Row {
    QString path;
    QString name;
    // A directory that is not a package.
    bool isFolder = false;
    // A directory listed, sorted and opened like a file.
    bool isPackage = false;
    bool operator==(const Row&) const = default;
};

// The folder's entries, folders first, each group in the standard name order; absent when
// the folder cannot be read. Hidden entries (a leading "." or named in the folder's .hidden
// file) and office lock files ("~$…") are left out.
std::optional<std::vector<Row>> contents(const QString& folder);

// A directory with this name is a package (an application bundle).
bool isPackageName(const QString& name);

// The name cut in the middle to at most `max` user-perceived characters: the first
// max − 22, "…", the last 21. `max` is at least 22.
QString shorten(const QString& name, int max = 64);

// Byte counts as file sizes are shown: decimal units, "Zero KB", "1 byte", "12 KB", "1.2 MB".
QString formatSize(qint64 bytes);

// The kind of a file as the user's language names its type ("PDF document"); by the file
// name's extension, for a directory the folder type.
QString kind(const QString& path, bool isDirectory);

// The file's info line: kind, size, page count (when `pages` > 0), tags, modification date,
// joined by " · "; what cannot be read is left out. Tags' colours come from `learned`.
QString fileInfo(const QString& path, int pages, const QMap<QString, int>& learned);

} // namespace FolderContents
