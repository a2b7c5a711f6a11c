/*
 * Records an item's path together with its device and inode numbers, so that the item can be found
 * again after a rename or a short move. Resolving tries the old path first and searches nearby
 * folders only if another item or none is there. The search stamp condenses the state of the two
 * folders above the item, so a caller can compare it with an earlier one before searching again.
 */
#include "platform/Bookmark.h"

#include "platform/LocalPath.h"

#include <QDataStream>
#include <QIODevice>
#include <deque>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

// Marks the data as a bookmark; create() and parse() must agree on it and on the order of the
// fields after it.
const QByteArray magic = "TDBK1";
// Enough for a crowded home folder, small enough never to stall the main thread long.
constexpr int searchLimit = 20000;

struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const QByteArray& path) {
    struct stat st {};
    // lstat looks at a link itself, so a bookmark to a link finds the link and not its target.
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return Identity{quint64(st.st_dev), quint64(st.st_ino)};
}

// "/a/b" gives "/a"; "/a" and "/" both give "/", so going up twice is possible from any path.
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Breadth-first over `root` down to `depth` levels, staying on the item's device.
std::optional<QByteArray> findInode(const QByteArray& root, const Identity& want, int depth,
                                    const std::function<bool()>& stop) {
    std::deque<std::pair<QByteArray, int>> todo{{root, 0}};
    int visited = 0;
    while (!todo.empty()) {
        // A copy, since pop_front() destroys the queue's element.
        auto [dir, level] = todo.front();
        todo.pop_front();
        std::unique_ptr<DIR, DirCloser> d(::opendir(dir.constData()));
        if (!d)
            continue;
        while (dirent* e = ::readdir(d.get())) {
            const QByteArray name(e->d_name);
            if (name == "." || name == "..")
                continue;
            // Counts entries, not folders. The callback is asked at every 64th entry to keep it
            // cheap, and giving up looks the same to the caller as finding nothing.
            if (++visited > searchLimit || (stop && visited % 64 == 0 && stop()))
                return std::nullopt;
            const QByteArray child = (dir == "/" ? dir : dir + '/') + name;
            struct stat st {};
            // Inode numbers are unique only within one device, so a match elsewhere would mean
            // nothing. Links are not followed, which rules out loops.
            if (::lstat(child.constData(), &st) != 0 || quint64(st.st_dev) != want.device)
                continue;
            if (quint64(st.st_ino) == want.inode)
                return child;
            // With a depth of 3, folders at levels 0, 1 and 2 are read.
            if (S_ISDIR(st.st_mode) && level + 1 < depth)
                todo.emplace_back(child, level + 1);
        }
    }
    return std::nullopt;
}

struct Parsed {
    Identity identity;
    QByteArray path;
};

std::optional<Parsed> parse(const QByteArray& data) {
    if (!data.startsWith(magic))
        return std::nullopt;
    QDataStream in(data.mid(magic.size()));
    Parsed out;
    in >> out.identity.device >> out.identity.inode >> out.path;
    // Data cut short leaves a status other than Ok, and a path that is not absolute is refused.
    if (in.status() != QDataStream::Ok || !out.path.startsWith('/'))
        return std::nullopt;
    return out;
}

} // namespace

namespace Bookmark {

std::optional<QByteArray> create(const QString& path) {
    const QByteArray local = LocalPath::bytes(path);
    const auto id = identityOf(local);
    if (!id)
        return std::nullopt;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // Raw bytes carry no length prefix, so parse() can skip the mark by its size.
    out.writeRawData(magic.constData(), int(magic.size()));
    out << id->device << id->inode << local;
    return data;
}

std::optional<Resolved> resolve(const QByteArray& data, const std::function<bool()>& stop) {
    const std::optional<Parsed> b = parse(data);
    if (!b)
        return std::nullopt;
    // A missing item has no identity and compares unequal, as does a different item that took over
    // the path.
    if (identityOf(b->path) == b->identity)
        return Resolved{LocalPath::fromBytes(b->path), false};
    // Renamed in place, moved into a sibling folder, or its parent was renamed: all lie
    // within two levels below the old grandparent.
    if (auto found = findInode(parentOf(parentOf(b->path)), b->identity, 3, stop))
        return Resolved{LocalPath::fromBytes(*found), true};
    return std::nullopt;
}

QByteArray searchStamp(const QByteArray& data) {
    const std::optional<Parsed> b = parse(data);
    if (!b)
        return {};
    QByteArray stamp;
    // A folder's modification time changes when an entry directly in it is added, removed or
    // renamed.
    for (const QByteArray& dir : {parentOf(b->path), parentOf(parentOf(b->path))}) {
        struct stat st {};
        if (::stat(dir.constData(), &st) == 0)
            stamp += QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
                     QByteArray::number(qint64(st.st_mtim.tv_nsec));
        // Added even when stat fails, so the two parts keep their places.
        stamp += '/';
    }
    return stamp;
}

} // namespace Bookmark
