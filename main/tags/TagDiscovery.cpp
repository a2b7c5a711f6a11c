#include "tags/TagDiscovery.h"

#include "platform/ChangeTimes.h"
#include "platform/LocalPath.h"
#include "search/IndexSnapshot.h"
#include "tags/Tags.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The folders on the way down to the current entry, outermost first, each open (O_PATH, so
// nothing is read) for asking after the entries inside it. A folder left behind stays open
// until closeLeft(): its entries may still be waiting for their answers.
class OpenFolders {
public:
    ~OpenFolders() {
        for (const Folder& f : folders_)
            left_.push_back(f.fd);
        closeLeft();
    }

    // Leaves the folders below the one holding entry `parent`; its descriptor, or AT_FDCWD
    // when it could not be opened (its entries are then asked after by whole path).
    int holding(int parent) {
        while (!folders_.empty() && folders_.back().entry != parent)
            leaveLast();
        return folders_.empty() || folders_.back().fd < 0 ? AT_FDCWD : folders_.back().fd;
    }
    void leaveAll() {
        while (!folders_.empty())
            leaveLast();
    }
    void closeLeft() {
        for (const int fd : left_)
            if (fd >= 0)
                close(fd);
        left_.clear();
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
    void leaveLast() {
        left_.push_back(folders_.back().fd);
        folders_.pop_back();
    }
    std::vector<Folder> folders_;
    std::vector<int> left_;
};

} // namespace

std::optional<TagDiscovery::Result> TagDiscovery::run(const IndexSnapshot& list, const Marks& since,
                                                      const QMap<QString, int>& learned, int limit,
                                                      const std::function<bool()>& stopped) {
    Result result;
    OpenFolders folders;
    // Made at the first root with a mark: a first pass asks nothing.
    std::optional<ChangeTimes> times;
    // The entries whose change times are asked, in order.
    std::vector<int> asked;
    // Entries changed at or after this are read (nanoseconds); absent: every entry is.
    std::optional<qint64> changedSince;
    int tagged = 0;
    // Reads an entry's tags; false once the limit is reached.
    const auto read = [&](int i) {
        ++result.read;
        const QList<Tag> tags =
            Tags::readFile(LocalPath::fromBytes(QByteArray::fromStdString(list.path(i))), learned);
        if (tags.isEmpty())
            return true;
        result.found.append(tags);
        return ++tagged < limit;
    };
    // Reads those of the entries asked after that changed since the mark.
    const auto settle = [&] {
        bool more = true;
        if (!asked.empty()) {
            const auto& answers = times->answer();
            for (std::size_t k = 0; k < asked.size() && more; ++k)
                if (answers[k] && *answers[k] >= *changedSince)
                    more = read(asked[k]);
            asked.clear();
        }
        folders.closeLeft();
        return more;
    };
    std::string path;
    for (int i = 0; i < list.entryCount(); ++i) {
        if ((i & 1023) == 0 && stopped())
            return std::nullopt;
        const int parent = list.parent(i);
        int dir = AT_FDCWD;
        std::string_view name;
        if (parent == IndexSnapshot::noParent) {
            // A root's entries are read by its own mark.
            folders.leaveAll();
            if (!settle())
                return result;
            path = list.path(i);
            name = path;
            const QString root = LocalPath::fromBytes(QByteArray::fromStdString(path));
            result.roots.append(root);
            const auto mark = since.find(root);
            changedSince = mark == since.end()
                               ? std::nullopt
                               : std::optional<qint64>(mark->toMSecsSinceEpoch() * 1000000);
            if (changedSince && !times)
                times.emplace();
        } else {
            dir = folders.holding(parent);
            if (asked.empty())
                folders.closeLeft();
            if (dir == AT_FDCWD) {
                path = list.path(i);
                name = path;
            } else {
                name = list.name(i);
            }
        }
        if (list.isFolder(i)) {
            if (name.data() != path.data())
                path = name;
            folders.open(i, dir, path.c_str());
        }
        if (!list.isListed(i))
            continue;
        if (!changedSince) {
            if (!read(i))
                return result;
            continue;
        }
        times->ask(dir, name);
        asked.push_back(i);
        if (times->isFull() && !settle())
            return result;
    }
    settle();
    return result;
}
