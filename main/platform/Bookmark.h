#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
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
// old place (the old parent folder, its parent, and their subfolders); else absent. The
// search gives up as soon as `stop` says so. It can be slow: never on the main thread.
std::optional<Resolved> resolve(const QByteArray& data, const std::function<bool()>& stop = {});
// The change times of the places a search for the item looks first. A search that found
// nothing finds nothing again until this changes.
QByteArray searchStamp(const QByteArray& data);

} // namespace Bookmark
