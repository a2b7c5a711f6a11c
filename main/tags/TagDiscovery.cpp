#include "tags/TagDiscovery.h"

#include "platform/LocalPath.h"
#include "search/IndexSnapshot.h"
#include "tags/Tags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 nanoseconds(const statx_timestamp& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The folders on the way down to the current entry, outermost first, each open (O_PATH, so
// nothing is read) for asking after the entries inside it.
class OpenFolders {
public:
    ~OpenFolders() { closeTo(0); }

    // Closes the folders below the one holding entry `parent`; its descriptor, or AT_FDCWD
    // when it could not be opened (its entries are then asked after by whole path).
    int holding(int parent) {
        while (!folders_.empty() && folders_.back().entry != parent)
            closeTo(folders_.size() - 1);
        return folders_.empty() || folders_.back().fd < 0 ? AT_FDCWD : folders_.back().fd;
    }
    void closeTo(std::size_t count) {
        for (; folders_.size() > count; folders_.pop_back())
            if (folders_.back().fd >= 0)
                close(folders_.back().fd);
    }
    void open(int entry, int dir, const char* name) {
        folders_.push_back(
            {entry, openat(dir, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)});
    }

private:
    struct Folder {
        int entry;
        int fd;
    };
    std::vector<Folder> folders_;
};

} // namespace

std::optional<TagDiscovery::Result> TagDiscovery::run(const IndexSnapshot& list, const Marks& since,
                                                      const QMap<QString, int>& learned, int limit,
                                                      const std::function<bool()>& stopped) {
    Result result;
    OpenFolders folders;
    // Entries changed at or after this are read (nanoseconds); absent: every entry is.
    std::optional<qint64> changedSince;
    int tagged = 0;
    std::string name;
    for (int i = 0; i < list.entryCount(); ++i) {
        if ((i & 1023) == 0 && stopped())
            return std::nullopt;
        const int parent = list.parent(i);
        int dir = AT_FDCWD;
        if (parent == IndexSnapshot::noParent) {
            folders.closeTo(0);
            name = list.path(i);
            const QString root = LocalPath::fromBytes(QByteArray::fromStdString(name));
            result.roots.append(root);
            const auto mark = since.find(root);
            changedSince = mark == since.end()
                               ? std::nullopt
                               : std::optional<qint64>(mark->toMSecsSinceEpoch() * 1000000);
        } else {
            dir = folders.holding(parent);
            name = dir == AT_FDCWD ? list.path(i) : std::string(list.name(i));
        }
        if (list.isFolder(i))
            folders.open(i, dir, name.c_str());
        if (!list.isListed(i))
            continue;
        if (changedSince) {
            struct statx st;
            if (statx(dir, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC,
                      STATX_CTIME, &st) != 0 ||
                nanoseconds(st.stx_ctime) < *changedSince)
                continue;
        }
        ++result.read;
        const QList<Tag> tags =
            Tags::readFile(LocalPath::fromBytes(QByteArray::fromStdString(list.path(i))), learned);
        if (tags.isEmpty())
            continue;
        result.found.append(tags);
        if (++tagged >= limit)
            break;
    }
    return result;
}
