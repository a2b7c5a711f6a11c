#include "platform/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char16_t escapeBase = 0xDC00;

// A low surrogate of the escape range that is not the second half of a pair.
bool isEscapedByte(const QString& path, qsizetype i) {
    const char16_t c = path[i].unicode();
    return c >= escapeBase + 0x80 && c <= escapeBase + 0xFF &&
           (i == 0 || !path[i - 1].isHighSurrogate());
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decoding of a URI's path; absent for a malformed escape.
std::optional<QByteArray> percentDecoded(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        const int high = i + 2 < in.size() ? hexValue(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out.append(char(high * 16 + low));
        i += 2;
    }
    return out;
}

// The absolute path with "." and ".." segments resolved and no doubled or trailing slash,
// by its text alone as QDir::cleanPath does, each byte kept; absent for a relative path.
std::optional<QString> cleaned(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QStringList kept;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            // Above the root is the root.
            if (!kept.isEmpty())
                kept.removeLast();
        } else if (part != QLatin1String(".")) {
            kept.append(part);
        }
    }
    return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

} // namespace

namespace LocalPath {
QString fromBytes(const QByteArray& bytes) {
    QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString plain = whole(bytes);
    if (!whole.hasError())
        return plain;
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The longest run that decodes cleanly, then one byte that does not.
        qsizetype end = i;
        QString run;
        for (qsizetype len = std::min<qsizetype>(4, bytes.size() - i); len > 0; --len) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = utf8(bytes.mid(i, len));
            if (!utf8.hasError() && !decoded.isEmpty()) {
                run = decoded;
                end = i + len;
                break;
            }
        }
        if (end == i) {
            out += QChar(char16_t(escapeBase + quint8(bytes[i])));
            ++i;
        } else {
            out += run;
            i = end;
        }
    }
    return out;
}

QByteArray bytes(const QString& path) {
    if (!hasForeignBytes(path))
        return path.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isEscapedByte(path, i))
            continue;
        out += QStringView(path).mid(start, i - start).toUtf8();
        if (i < path.size())
            out += char(path[i].unicode() - escapeBase);
        start = i + 1;
    }
    return out;
}

bool hasForeignBytes(const QString& path) {
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isEscapedByte(path, i))
            return true;
    return false;
}

std::unique_ptr<QFile> openForReadingAt(int dirFd, const QByteArray& name) {
    // Not blocking in open() while a FIFO waits for a writer; the type is then checked on what
    // was opened, so nothing can be swapped in between.
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // Reads from a regular file never wait; the flag is dropped all the same.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, 0) == 0) {
        auto file = std::make_unique<QFile>();
        if (file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return file;
    }
    ::close(fd);
    errno = 0;
    return nullptr;
}

std::optional<QString> fromFileUri(const QString& uri) {
    if (!uri.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return std::nullopt;
    QString rest = uri.mid(5);
    if (rest.startsWith(QLatin1String("//"))) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'), 2);
        const QString host = rest.mid(2, slash < 0 ? -1 : slash - 2);
        if (slash < 0 ||
            !(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
            return std::nullopt;
        rest = rest.mid(slash);
    }
    const auto end =
        std::find_if(rest.cbegin(), rest.cend(), [](QChar c) { return c == u'?' || c == u'#'; });
    const std::optional<QByteArray> decoded =
        percentDecoded(rest.left(end - rest.cbegin()).toUtf8());
    if (!decoded || decoded->contains('\0'))
        return std::nullopt;
    return cleaned(fromBytes(*decoded));
}

std::unique_ptr<QFile> openForReading(const QString& path) {
    return openForReadingAt(AT_FDCWD, bytes(path));
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(bytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString home() {
    const QString home = fromBytes(qgetenv("HOME"));
    return home.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(home);
}

} // namespace LocalPath
