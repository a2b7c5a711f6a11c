/*
 * Lists a directory tree by recursion between folder, which reads one open directory, and entry,
 * which shows one name to the visitor and descends if asked. Both work on a single path string
 * that grows by a name on the way down and is cut back on the way up. A stop from the visitor
 * travels up as false through every level, each closing its descriptor.
 */
#include "platform/FileWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t bufferSize = 64 * 1024;

// Reads folders with getdents64 straight into one buffer per depth: the entry types come
// with the names, so a stat is needed only on file systems that do not report them.
class Walker {
public:
    Walker(std::string root, const std::function<FileWalk::Step(const FileWalk::Entry&)>& visit)
        : path_(std::move(root)), visit_(visit) {}

    // Visits the entries of the open folder `fd`, closing it; false when stopped.
    bool folder(int fd, int depth) {
        // Depth grows by one per level, so one push is enough. Folders of equal depth share a
        // buffer, but a parent's must stay untouched while its child is read, as its remaining
        // records are still in it.
        if (buffers_.size() < std::size_t(depth))
            buffers_.push_back(std::make_unique<char[]>(bufferSize));
        char* buffer = buffers_[std::size_t(depth) - 1].get();
        const std::size_t base = path_.size();
        bool more = true;
        for (;;) {
            const ssize_t n = getdents64(fd, buffer, bufferSize);
            // Zero is the end of the folder and a negative value an error; both end this folder
            // only, and the walk goes on.
            if (n <= 0)
                break;
            for (ssize_t offset = 0; more && offset < n;) {
                const auto* d = reinterpret_cast<const dirent64*>(buffer + offset);
                offset += d->d_reclen;
                more = entry(fd, d, depth, base);
            }
            if (!more)
                break;
        }
        close(fd);
        return more;
    }

private:
    bool entry(int fd, const dirent64* d, int depth, std::size_t base) {
        const std::string_view name(d->d_name);
        if (name == "." || name == "..")
            return true;
        bool isDir = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN) {
            struct stat st;
            isDir = fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        // Walking "/" gives "/etc" and walking "/a" gives "/a/b", without a doubled slash.
        if (base == 0 || path_[base - 1] != '/')
            path_ += '/';
        path_ += name;
        // Both views point into path_, so they hold only during the visit; a visitor that keeps
        // them must copy.
        const FileWalk::Entry e{path_, std::string_view(path_).substr(path_.size() - name.size()),
                                isDir, depth};
        const FileWalk::Step step = visit_(e);
        bool more = step != FileWalk::Step::stop;
        if (step == FileWalk::Step::enter && isDir) {
            // Opened relative to the parent and without following links: a folder swapped for a
            // link since it was listed fails to open and is passed over.
            const int child =
                openat(fd, d->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                more = folder(child, depth + 1);
        }
        path_.resize(base);
        return more;
    }

    std::string path_;
    const std::function<FileWalk::Step(const FileWalk::Entry&)>& visit_;
    std::vector<std::unique_ptr<char[]>> buffers_;
};

} // namespace

bool FileWalk::walk(const std::string& folder, const std::function<Step(const Entry&)>& visit) {
    // Links are followed here, unlike below, so the starting folder may itself be a link.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    return Walker(folder, visit).folder(fd, 1);
}
