/*
 * Converts file names between raw bytes and QString so that names that are not UTF-8 keep their
 * bytes. fromBytes turns each byte outside valid UTF-8 into a lone low surrogate, bytes turns it
 * back, and hasForeignBytes picks out the paths that need this. The URL, home and file opening
 * functions rely on these conversions rather than on Qt's own file name decoding.
 */
#include "platform/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr char16_t escapeBase = 0xDC00;

// A low surrogate of the escape range that is not the second half of a pair.
bool isEscapedByte(const QString& path, qsizetype i) {
    // The check on the unit before keeps real characters apart: U+1F4E9 is D83D DCE9, whose second
    // half lies in the same range.
    const char16_t c = path[i].unicode();
    return c >= escapeBase + 0x80 && c <= escapeBase + 0xFF &&
           (i == 0 || !path[i - 1].isHighSurrogate());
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
        // Four bytes are the longest UTF-8 character. With 61 E9 62, the first round keeps 61
        // alone, the next finds nothing valid at E9 and stores U+DCE9, and the last keeps 62.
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
    // The loop goes one past the end so that the text after the last escaped byte is written too.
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

std::optional<QString> fromFileUrl(const QUrl& url) {
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost")))
        return std::nullopt;
    // Decoding to raw bytes, not to text, lets %E9 stay the single byte E9.
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!path.startsWith('/') || path.contains('\0'))
        return std::nullopt;
    return fromBytes(path);
}

std::unique_ptr<QFile> openForReading(const QString& path) {
    const int fd = ::open(bytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The descriptor is ours until QFile takes it over, so a failed open has to close it here.
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}
QString home() {
    const QString home = fromBytes(qgetenv("HOME"));
    return home.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(home);
}

} // namespace LocalPath
