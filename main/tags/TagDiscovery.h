#pragma once

#include "model/Tag.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>
#include <optional>

class IndexSnapshot;

// Looks for the tags in use among what the search index listed, so that the Tags menu can
// offer the user's own names. The index's list stands in for a walk: no folder is read
// again, each entry's change time is asked relative to its open folder, and the tag
// attributes are read only of entries changed since the last discovery over their root (a
// tag written changes the file's change time alone, not its folder's) and of everything in
// a folder that arrived since (moved in, or shown by a rename: what it holds keeps its
// older times). With nothing changed, nothing is read.
namespace TagDiscovery {

// Root path → when discovery last went over it.
using Marks = QMap<QString, QDateTime>;

struct Result {
    // The tags of the tagged entries, in list order.
    QList<Tag> found;
    // The roots the pass went over whole, in order (not the one where it stopped at the
    // limit).
    QStringList roots;
    // Entries whose attributes were read.
    int read = 0;
};

// Reads the entries of roots without a mark, and of the others those changed or arrived
// since their mark; stops after `limit` tagged entries. Absent when `stopped` answered true on the
// way.
std::optional<Result> run(const IndexSnapshot& list, const Marks& since,
                          const QMap<QString, int>& learned, int limit,
                          const std::function<bool()>& stopped);

} // namespace TagDiscovery
