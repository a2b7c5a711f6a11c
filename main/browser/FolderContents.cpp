/*
 * Lists a folder and turns names, sizes and file facts into display text. contents opens the
 * folder once and uses that descriptor for the hidden list, the entries and the link checks, then
 * sorts by keys made beforehand. An unreadable folder gives no value, an empty one an empty list.
 * fileInfo joins the results of FileStat, kind, formatSize and the tag reader into one line,
 * without the pieces it could not get.
 */
#include "browser/FolderContents.h"

#include "browser/FileStat.h"
#include "browser/UserLocale.h"
#include "platform/LocalPath.h"
#include "platform/NameOrder.h"
#include "tags/Tags.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unicode/datefmt.h>
#include <unistd.h>

namespace {

// Names the folder's .hidden file lists, one a line, as the desktop's file managers hide them.
QSet<QString> hiddenNames(int dirFd) {
    QSet<QString> names;
    // Opened relative to the descriptor, so the list comes from the very directory being read even
    // if its path is renamed meanwhile.
    const std::unique_ptr<QFile> file = LocalPath::openForReadingAt(dirFd, ".hidden");
    if (!file)
        return names;
    // A file manager's list is small; a huge file is not one.
    const QByteArray bytes = file->read(1 << 20);
    // Splitting leaves an empty piece after a final newline; it is no name.
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            names.insert(LocalPath::fromBytes(line));
    return names;
}

bool isDirectoryAt(int dirFd, const char* name) {
    // A link whose target is gone fails the call and is therefore listed as a file.
    struct stat st {};
    // Following links: a link to a folder is browsed like the folder.
    return ::fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// `from` and `to` count characters, `to` exclusive; `bounds` translates them to string offsets.
QString grapheme(const QString& text, const QList<qsizetype>& bounds, qsizetype from,
                 qsizetype to) {
    return text.mid(bounds[from], bounds[to] - bounds[from]);
}

} // namespace

namespace FolderContents {

bool isPackageName(const QString& name) {
    return name.endsWith(QStringLiteral(".app"), Qt::CaseInsensitive);
}

std::optional<std::vector<Row>> contents(const QString& folder) {
    const QByteArray dirPath = LocalPath::bytes(folder);
    // O_DIRECTORY makes the call fail for anything but a directory.
    const int fd = ::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const auto closeDir = [](DIR* d) { ::closedir(d); };
    // On success the stream owns the descriptor and closes it, so `fd` may be used below but must
    // not be closed. On failure it is still ours to close.
    std::unique_ptr<DIR, decltype(closeDir)> dir(::fdopendir(fd), closeDir);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    const QSet<QString> hidden = hiddenNames(fd);
    // The root already ends in a slash; adding another would give "//etc".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    std::vector<Row> rows;
    while (const dirent* e = ::readdir(dir.get())) {
        // The dot test also drops "." and "..". Reading the second character is within bounds, as
        // the first is known to be "~" by then.
        if (e->d_name[0] == '.' || (e->d_name[0] == '~' && e->d_name[1] == '$'))
            continue;
        const QString name = LocalPath::fromBytes(QByteArray(e->d_name));
        if (hidden.contains(name))
            continue;
        // The entry's own type usually spares a stat call; it is needed for links and for file
        // systems that do not report types.
        const bool directory =
            e->d_type == DT_DIR ||
            ((e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) && isDirectoryAt(fd, e->d_name));
        const bool package = directory && isPackageName(name);
        rows.push_back({prefix + name, name, directory && !package, package});
    }
    // Each name's collation key is made once; the sort then compares bytes.
    std::vector<std::pair<QByteArray, size_t>> order;
    order.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        order.emplace_back(NameOrder::forThisThread().key(rows[i].name), i);
    // Folders come first, then key bytes decide; equal keys keep the order in which they were
    // read. Only indexes move here, so `rows` must stay intact until the sort is over.
    std::stable_sort(order.begin(), order.end(), [&rows](const auto& a, const auto& b) {
        if (rows[a.second].isFolder != rows[b.second].isFolder)
            return rows[a.second].isFolder;
        return a.first < b.first;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in `order`, so every row is moved from just once.
    for (const auto& [key, i] : order)
        sorted.push_back(std::move(rows[i]));
    return sorted;
}

// With max 64, a name of 70 characters keeps its first 42 and last 21, which with the ellipsis
// makes 64. Cutting at grapheme boundaries keeps accents and joined emoji whole.
QString shorten(const QString& name, int max) {
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
        bounds.append(at);
    // There is one boundary more than there are characters, as both ends count.
    const qsizetype count = bounds.size() - 1;
    if (count <= max)
        return name;
    return grapheme(name, bounds, 0, max - 22) + QChar(0x2026) +
           grapheme(name, bounds, count - 21, count);
}

QString formatSize(qint64 bytes) {
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);
    // 999600 bytes are 999.6 KB, which rounds to 1000 and so moves on; 0.9996 MB then rounds to
    // 1.0, and the text becomes "1 MB".
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    const QLocale locale = QLocale::system();
    double value = double(bytes);
    for (int unit = 0; unit < 6; ++unit) {
        value /= 1000;
        // KB whole, MB with one decimal, larger with two; a value that rounds to 1000 moves up.
        const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
        const double scale = std::pow(10.0, decimals);
        const double rounded = std::round(value * scale) / scale;
        // The last unit takes whatever is left, however large.
        if (rounded < 1000 || unit == 5) {
            QString text = locale.toString(rounded, 'f', decimals);
            // Only fractions lose their zeros; trimming a whole number would turn "100 KB" into "1
            // KB".
            if (decimals > 0) {
                const QString point = locale.decimalPoint();
                while (text.endsWith(u'0'))
                    text.chop(1);
                if (text.endsWith(point))
                    text.chop(point.size());
            }
            return text + u' ' + QLatin1String(units[unit]);
        }
    }
    return {};
}

QString kind(const QString& path, bool isDirectory) {
    const QMimeDatabase mimes;
    // Matching by extension never opens the file, so this also works for one that is slow to read.
    const QMimeType type = isDirectory ? mimes.mimeTypeForName(QStringLiteral("inode/directory"))
                                       : mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.comment();
}

QString fileInfo(const QString& path, int pages, const QMap<QString, int>& learned) {
    QStringList pieces;
    const std::optional<FileStat> st = FileStat::read(path);
    if (st) {
        pieces << kind(path, st->isDirectory);
        if (!st->isDirectory)
            pieces << formatSize(st->size);
    }
    if (pages == 1)
        pieces << QStringLiteral("1 page");
    else if (pages > 1)
        pieces << QStringLiteral("%1 pages").arg(pages);
    const QList<Tag> tags = Tags::readFile(path, learned);
    if (!tags.isEmpty())
        pieces << QStringLiteral("Tags: ") + Tags::names(tags);
    if (st) {
        // Nanoseconds to milliseconds, the unit both QDateTime and ICU's UDate count in.
        const QDateTime modified = QDateTime::fromMSecsSinceEpoch(st->modified / 1000000);
        // A file modified today shows its time as well, an older one the date alone.
        const bool today = modified.date() == QDate::currentDate();
        std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
            icu::DateFormat::kMedium, today ? icu::DateFormat::kShort : icu::DateFormat::kNone,
            userLocale("LC_TIME", "en_US")));
        if (format) {
            icu::UnicodeString text;
            format->format(UDate(modified.toMSecsSinceEpoch()), text);
            // ICU and Qt both hold UTF-16, so the characters are copied without conversion.
            pieces << QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
        }
    }
    // A type without a description yields an empty piece, which would leave a stray separator in
    // the line.
    pieces.removeAll(QString());
    return pieces.join(QStringLiteral(" · "));
}

} // namespace FolderContents
