#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A reference to a file-system item that survives a rename or a move nearby: the item's
// device, inode and path.
namespace Bookmark {

struct Resolved {
    QString path;
    bool stale = false; // found somewhere else: make a new bookmark
};

// Absent when the item does not exist.
std::optional<QByteArray> create(const QString& path);
// The item's path when it still has its inode; else a bounded search for the inode near its
// old place (the old parent folder, its parent, and their subfolders); else absent.
std::optional<Resolved> resolve(const QByteArray& data);

} // namespace Bookmark
