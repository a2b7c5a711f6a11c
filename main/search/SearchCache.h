#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class IndexSnapshot;

// The index's cache file: one line per listed entry, "D " and the path for a folder, "F "
// and the path for anything else, each ended by a line feed. Paths are written as the file
// system's bytes, so names that are not valid UTF-8 come back unchanged.
namespace SearchCache {

// $XDG_CACHE_HOME (else ~/.cache) /com.mervane.edgeshelf/search-list.txt
QString defaultPath();

// Reads cache text. A line that does not hold an absolute path after its two leading
// characters, or that holds a NUL, is skipped, and so is a last line without its line feed
// (a write cut short).
std::shared_ptr<IndexSnapshot> parse(std::string_view text, int maxItems);
std::string text(const IndexSnapshot& list);

struct Loaded {
    std::shared_ptr<IndexSnapshot> list;
    std::optional<QDateTime> modified;
};
// Absent list when the file cannot be read.
Loaded load(const QString& file, int maxItems);
// Replaces the file at once (a temporary file beside it, flushed to disk, then renamed), so
// a crash never leaves half a list; false when that failed or `stopped` answered true on the
// way. The text is made and written a piece at a time, never held whole.
bool write(
    const QString& file, const IndexSnapshot& list,
    const std::function<bool()>& stopped = [] { return false; });
// Dates the file now, for a list found unchanged; false when there is no such file.
bool touch(const QString& file);

} // namespace SearchCache
