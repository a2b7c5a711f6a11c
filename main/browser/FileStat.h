#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// What the browser reads of one file in one call. Times in nanoseconds since the epoch.
struct FileStat {
    bool isDirectory = false;
    qint64 size = 0;
    qint64 accessed = 0;
    qint64 modified = 0;
    // The last status change: a move or copy into a folder sets it, and Linux keeps no date
    // of adding, so it stands in for one.
    qint64 changed = 0;
    // Absent where the file system keeps no birth time.
    std::optional<qint64> created;

    // Follows links; absent when the file cannot be reached.
    static std::optional<FileStat> read(const QString& path);
};
