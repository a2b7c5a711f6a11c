/*
 * Reads a file's type, size and times with a single statx call and flattens each timestamp to
 * nanoseconds.
 */
#include "browser/FileStat.h"

#include "platform/LocalPath.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {
// 2 s and 5 ns become 2000000005.
qint64 nanos(const struct statx_timestamp& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
} // namespace

std::optional<FileStat> FileStat::read(const QString& path) {
    struct statx st {};
    if (::statx(AT_FDCWD, LocalPath::bytes(path).constData(), AT_STATX_SYNC_AS_STAT,
                STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;
    FileStat f;
    f.isDirectory = S_ISDIR(st.stx_mode);
    f.size = qint64(st.stx_size);
    f.accessed = nanos(st.stx_atime);
    f.modified = nanos(st.stx_mtime);
    f.changed = nanos(st.stx_ctime);
    // The mask tells whether a birth time was supplied; without this check a missing one would
    // pass for 1970.
    if (st.stx_mask & STATX_BTIME)
        f.created = nanos(st.stx_btime);
    return f;
}
