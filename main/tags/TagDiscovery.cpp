#include "tags/TagDiscovery.h"

#include "platform/ChangeTimes.h"
#include "platform/LocalPath.h"
#include "search/IndexSnapshot.h"
#include "tags/Tags.h"

#include <cstdint>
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
    // The entries whose change times are asked, in order; `rootsFolder` for the folder that
    // holds the root.
    constexpr int rootsFolder = -1;
    std::vector<int> asked;
    // Entries changed at or after this are read (nanoseconds); absent: every entry is.
    std::optional<qint64> changedSince;
    // Per folder of a root with a mark, once its answer is in.
    enum : std::uint8_t { changed = 1, arrived = 2 };
    std::vector<std::uint8_t> folderState;
    bool rootsFolderChanged = true;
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
    // Reads the entries asked after that changed since the mark, and everything inside a
    // folder that arrived since: moved in from elsewhere, or shown by a rename, it brings
    // entries whose change times are older than the mark. A folder arrived when both it and
    // the folder holding it changed (a rename changes the renamed entry's change time).
    const auto settle = [&] {
        bool more = true;
        if (!asked.empty()) {
            const auto& answers = times->answer();
            for (std::size_t k = 0; k < asked.size() && more; ++k) {
                const int i = asked[k];
                const bool isChanged = !answers[k] || *answers[k] >= *changedSince;
                if (i == rootsFolder) {
                    rootsFolderChanged = isChanged;
                    continue;
                }
                const int parent = list.parent(i);
                const std::uint8_t holder = parent == IndexSnapshot::noParent
                                                ? (rootsFolderChanged ? changed : 0)
                                                : folderState[std::size_t(parent)];
                if (list.isFolder(i))
                    folderState[std::size_t(i)] =
                        (isChanged ? changed : 0) |
                        ((holder & arrived) || (isChanged && (holder & changed)) ? arrived : 0);
                if (list.isListed(i) && answers[k] && (isChanged || (holder & arrived)))
                    more = read(i);
            }
            asked.clear();
        }
        folders.closeLeft();
        return more;
    };
    // The pass stopped at the limit: its last root was not gone over whole.
    const auto atLimit = [&] {
        result.roots.removeLast();
        return result;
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
                return atLimit();
            path = list.path(i);
            name = path;
            const QString root = LocalPath::fromBytes(QByteArray::fromStdString(path));
            result.roots.append(root);
            const auto mark = since.find(root);
            changedSince = mark == since.end()
                               ? std::nullopt
                               : std::optional<qint64>(mark->toMSecsSinceEpoch() * 1000000);
            if (changedSince && !times) {
                times.emplace();
                folderState.resize(std::size_t(list.entryCount()));
            }
            if (changedSince) {
                // The root itself may have arrived at its path.
                const std::size_t slash = path.find_last_of('/');
                times->ask(AT_FDCWD, slash == 0 || slash == std::string::npos
                                         ? std::string_view("/")
                                         : std::string_view(path).substr(0, slash));
                asked.push_back(rootsFolder);
            }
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
        if (!changedSince) {
            if (list.isListed(i) && !read(i))
                return atLimit();
            continue;
        }
        // Folders are asked after even when not listed: what they hold may have arrived.
        if (!list.isListed(i) && !list.isFolder(i))
            continue;
        times->ask(dir, name);
        asked.push_back(i);
        if (times->isFull() && !settle())
            return atLimit();
    }
    if (!settle())
        return atLimit();
    return result;
}
