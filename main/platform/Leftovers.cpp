/*
 * Deletes temporary files that an interrupted atomic write left beside a file, recognising them by
 * the name mkstemp gives: the file's name, a dot and six characters. Run it while no such write is
 * under way, since a temporary still in use looks the same.
 */
#include "platform/Leftovers.h"

#include "platform/LocalPath.h"

#include <QByteArray>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Leftovers {

int removeTemporaries(const QString& path) {
    const QByteArray full = LocalPath::bytes(path);
    const qsizetype slash = full.lastIndexOf('/');
    if (slash < 0)
        return 0;
    // For a file directly under the root the part before the slash is empty, so the folder is
    // named outright.
    const QByteArray folder = slash == 0 ? QByteArray("/") : full.left(slash);
    const QByteArray prefix = full.mid(slash + 1) + '.';
    const auto closeDir = [](DIR* d) { ::closedir(d); };
    const std::unique_ptr<DIR, decltype(closeDir)> dir(::opendir(folder.constData()), closeDir);
    if (!dir)
        return 0;
    // A word ("backup", "before") is someone's copy; mkstemp almost always mixes in an
    // upper-case letter or a digit.
    const auto isTemporary = [&prefix](const QByteArray& name) {
        const QByteArray suffix = name.mid(prefix.size());
        const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
        const auto letterOrDigit = [&lower](char c) {
            return lower(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        };
        // For "conf", "conf.aB3xYz" matches, while "conf.backup" is all lower case and "conf.old"
        // too short, so both stay.
        return name.startsWith(prefix) && suffix.size() == 6 &&
               std::all_of(suffix.begin(), suffix.end(), letterOrDigit) &&
               !std::all_of(suffix.begin(), suffix.end(), lower);
    };
    int removed = 0;
    while (const dirent* e = ::readdir(dir.get())) {
        const QByteArray name(e->d_name);
        struct stat st {};
        // Links are examined themselves rather than followed, and only regular files owned by the
        // effective user go.
        if (!isTemporary(name) ||
            ::fstatat(::dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // A file that is already gone or cannot be deleted is not counted.
        if (::unlinkat(::dirfd(dir.get()), e->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

} // namespace Leftovers
