/*
 * Answers questions about paths from their text, from the file system or from both, and prepares
 * paths for display. The existence and folder checks share one stat helper, so they agree on
 * links, and the application checks go by the extension alone. No result is cached, so an answer
 * holds just for the moment of the call.
 */
#include "model/Paths.h"

#include "platform/LocalPath.h"

#include <optional>
#include <sys/stat.h>

namespace {
// The extension of the last path component; a leading dot (hidden file) is not one.
QString pathExtension(const QString& path) {
    // "a.tar.gz" gives "gz" and ".bashrc" gives nothing; a path ending in a slash has an empty
    // last component, so it gives nothing too.
    const QString name = path.section('/', -1);
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.mid(dot + 1) : QString();
}

std::optional<struct stat> statOf(const QString& path) {
    struct stat st {};
    // stat follows symbolic links: a link to a folder counts as a folder, a dangling link as
    // absent.
    if (::stat(LocalPath::bytes(path).constData(), &st) != 0)
        return std::nullopt;
    return st;
}
} // namespace

QString displayable(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        QChar& c = out[i];
        const char16_t u = c.unicode();
        const bool paired =
            (c.isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate()) ||
            (c.isLowSurrogate() && i > 0 && out[i - 1].isHighSurrogate());
        // Replacement is one unit for one, so indexes stay valid. A line feed, 0x0A, becomes
        // U+240A.
        if (c.isSurrogate() && !paired)
            c = QChar(0xFFFD);
        else if (u < 0x20)
            c = QChar(char16_t(0x2400 + u)); // the Control Pictures block
        else if (u == 0x7F)
            c = QChar(0x2421);
        else if (u == 0x2028 || u == 0x2029 || (u >= 0x80 && u < 0xA0))
            c = QChar(0xFFFD);
    }
    return out;
}

QString normalizePath(const QString& path) {
    QString p = path;
    // "/a//" becomes "/a", while the root "/" keeps its slash.
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

bool exists(const QString& path) {
    return statOf(path).has_value();
}

bool isFolder(const QString& path) {
    const std::optional<struct stat> st = statOf(path);
    return st && S_ISDIR(st->st_mode);
}

bool isApp(const QString& path) {
    const QString ext = pathExtension(path).toLower();
    return ext == "app" || ext == "desktop" || ext == "appimage";
}

bool isBrowsableFolder(const QString& path) {
    const std::optional<struct stat> st = statOf(path);
    // What cannot be read is judged by its name: no extension means folder.
    if (!st)
        return pathExtension(path).isEmpty();
    // An application bundle is a folder, but opened, not browsed.
    return S_ISDIR(st->st_mode) && pathExtension(path).compare("app", Qt::CaseInsensitive) != 0;
}

QString withTilde(const QString& path, const QString& home) {
    if (home.isEmpty() || home == QStringLiteral("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    // The added slash keeps "/home/anna" from matching a home of "/home/ann".
    if (path.startsWith(home.endsWith(u'/') ? home : home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}
