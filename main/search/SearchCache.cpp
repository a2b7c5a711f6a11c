#include "search/SearchCache.h"

#include "platform/LocalPath.h"
#include "search/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

namespace {

// Reads cache text line by line into a list; the text may come in pieces, each ending at a
// line's end.
class Parser {
public:
    Parser(int maxItems, std::size_t textSize) : maxItems_(maxItems) {
        // Names are part of the paths, so the text's size bounds them (folding seldom grows
        // them).
        list_->reserve(std::min(std::size_t(maxItems), textSize / 16 + 1), textSize / 2);
    }

    bool full() const { return list_->count() >= maxItems_; }
    std::shared_ptr<IndexSnapshot> list() const { return list_; }

    // Reads the whole lines of `text`; what follows the last line feed is left unread.
    void lines(std::string_view text) {
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string_view::npos && !full();
             start = end + 1, end = text.find('\n', start))
            line(text.substr(start, end - start));
    }

private:
    void line(std::string_view line) {
        // No name holds a NUL (the file system forbids it, and the list ends each name with
        // one): such a line is damage.
        if (line.size() < 3 || line[2] != '/' || line.find('\0') != std::string_view::npos)
            return;
        const bool folder = line[0] == 'D';
        const std::string_view path = line.substr(2);
        const std::size_t slash = path.rfind('/');
        const std::string_view dir = path.substr(0, slash);
        while (
            !folders_.empty() && dir != folders_.back().second &&
            !(dir.starts_with(folders_.back().second) && dir[folders_.back().second.size()] == '/'))
            folders_.pop_back();
        const std::string_view name = path.substr(slash + 1);
        const bool inside = !folders_.empty() && dir == folders_.back().second && !name.empty();
        const int node = inside ? list_->addChild(folders_.back().first, name, folder)
                                : list_->addPath(path, folder);
        if (folder)
            folders_.emplace_back(node, path);
    }

    const int maxItems_;
    std::shared_ptr<IndexSnapshot> list_ = std::make_shared<IndexSnapshot>();
    // The folders leading to the current line, innermost last: in crawl order an entry's
    // folder is one of them, so only its name needs keeping.
    std::vector<std::pair<int, std::string>> folders_;
};

} // namespace

std::shared_ptr<IndexSnapshot> SearchCache::parse(std::string_view text, int maxItems) {
    Parser parser(maxItems, text.size());
    parser.lines(text);
    return parser.list();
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
    // Read a piece at a time into one buffer: mapped whole, the file's pages counted as the
    // program's memory beside the list while it was read (twice the list's size).
    Parser parser(maxItems, std::size_t(st.st_size));
    std::string buffer(pieceSize, '\0');
    std::size_t held = 0;
    for (;;) {
        const ssize_t n = ::read(f->handle(), buffer.data() + held, buffer.size() - held);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {};
        if (n == 0 || parser.full())
            break;
        held += std::size_t(n);
        const std::size_t end = std::string_view(buffer).substr(0, held).rfind('\n');
        if (end == std::string_view::npos) {
            // A line longer than the buffer: room for it.
            buffer.resize(buffer.size() * 2);
            continue;
        }
        parser.lines(std::string_view(buffer).substr(0, end + 1));
        held -= end + 1;
        std::memmove(buffer.data(), buffer.data() + end + 1, held);
    }
    loaded.list = parser.list();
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
