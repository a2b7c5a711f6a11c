#include "search/SearchCache.h"

#include "platform/LocalPath.h"
#include "search/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The text is handed on in pieces of about this size.
constexpr std::size_t pieceSize = std::size_t(1) << 20;

// Makes the cache text of `list` a piece at a time; `sink` answers false to stop.
bool lines(const IndexSnapshot& list, const std::function<bool(std::string_view)>& sink) {
    std::string piece;
    piece.reserve(pieceSize + 4096);
    const bool whole = list.forEachPath([&](int i, std::string_view path) {
        // A root whose own path breaks lines cannot be written as one line.
        if (path.find('\n') != std::string_view::npos)
            return true;
        piece += list.isFolder(i) ? "D " : "F ";
        piece += path;
        piece += '\n';
        if (piece.size() < pieceSize)
            return true;
        const bool more = sink(piece);
        piece.clear();
        return more;
    });
    return whole && (piece.empty() || sink(piece));
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace

QString SearchCache::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = LocalPath::home() + QStringLiteral("/.cache");
    return base + QStringLiteral("/com.mervane.edgeshelf/search-list.txt");
}

std::shared_ptr<IndexSnapshot> SearchCache::parse(std::string_view text, int maxItems) {
    auto list = std::make_shared<IndexSnapshot>();
    // Names are part of the paths, so the text's size bounds them (folding seldom grows them).
    list->reserve(std::min(std::size_t(maxItems), text.size() / 16 + 1), text.size() / 2);
    // The folders leading to the current line, innermost last: in crawl order an entry's
    // folder is one of them, so only its name needs keeping.
    std::vector<std::pair<int, std::string_view>> folders;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n');
         end != std::string_view::npos && list->count() < maxItems;
         start = end + 1, end = text.find('\n', start)) {
        const std::string_view line = text.substr(start, end - start);
        // No name holds a NUL (the file system forbids it, and the list ends each name with
        // one): such a line is damage.
        if (line.size() < 3 || line[2] != '/' || line.find('\0') != std::string_view::npos)
            continue;
        const bool folder = line[0] == 'D';
        const std::string_view path = line.substr(2);
        const std::size_t slash = path.rfind('/');
        const std::string_view dir = path.substr(0, slash);
        while (
            !folders.empty() && dir != folders.back().second &&
            !(dir.starts_with(folders.back().second) && dir[folders.back().second.size()] == '/'))
            folders.pop_back();
        const std::string_view name = path.substr(slash + 1);
        const bool inside = !folders.empty() && dir == folders.back().second && !name.empty();
        const int node = inside ? list->addChild(folders.back().first, name, folder)
                                : list->addPath(path, folder);
        if (folder)
            folders.emplace_back(node, path);
    }
    return list;
}

std::string SearchCache::text(const IndexSnapshot& list) {
    std::string out;
    lines(list, [&out](std::string_view piece) {
        out += piece;
        return true;
    });
    return out;
}

SearchCache::Loaded SearchCache::load(const QString& file, int maxItems) {
    // Something other than a file (a FIFO) at the path would hold up the index queue for good.
    const std::unique_ptr<QFile> f = LocalPath::openForReading(file);
    struct stat st;
    if (!f || fstat(f->handle(), &st) != 0)
        return {};
    Loaded loaded;
    loaded.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 +
                                                     st.st_mtim.tv_nsec / 1000000);
    // Mapped with its pages brought in at once: far cheaper than copying the file into
    // fresh memory page by page.
    const std::size_t size = std::size_t(st.st_size);
    void* data =
        size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, f->handle(), 0) : nullptr;
    if (data == MAP_FAILED)
        return {};
    loaded.list = parse(std::string_view(static_cast<const char*>(data), size), maxItems);
    if (data)
        munmap(data, size);
    return loaded;
}

bool SearchCache::write(const QString& file, const IndexSnapshot& list,
                        const std::function<bool()>& stopped) {
    const QString dir = QFileInfo(file).absolutePath();
    QDir().mkpath(dir);
    std::string temp = QFile::encodeName(file).toStdString() + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    const bool ok =
        lines(list, [&](std::string_view piece) { return !stopped() && writeAll(fd, piece); }) &&
        fsync(fd) == 0 && fchmod(fd, 0644) == 0;
    if (close(fd) != 0 || !ok || rename(temp.c_str(), QFile::encodeName(file).constData()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool SearchCache::touch(const QString& file) {
    return utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0) == 0;
}
