/*
 * Finds a MIME type for a path and turns it into an icon. icon() calls type(), then tries the
 * theme's pictures for that type before the style's built-in folder or file picture. chooseTheme()
 * sets Qt's application-wide theme name, which those theme lookups read.
 */
#include "platform/linux/FileIcons.h"

#include "platform/LocalPath.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>
#include <sys/stat.h>

namespace {
bool isDirectory(const QString& path) {
    struct stat st {};
    // stat() follows symbolic links, so a link to a folder counts as a folder; a path it cannot
    // reach gives false.
    return ::stat(LocalPath::bytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

namespace FileIcons {
QMimeType type(const QString& path, bool available) {
    const QMimeDatabase mimes;
    const QFileInfo info(path);
    // Qt's file classes cannot reach a name that is not UTF-8: its folder is found here, its
    // file type by its name.
    if (available && isDirectory(path))
        return mimes.mimeTypeForName(QStringLiteral("inode/directory"));
    if (available)
        return mimes.mimeTypeForFile(info);
    // A missing "notes.txt" is typed from "txt"; a missing "src" has no suffix and falls through
    // to the folder type.
    if (!info.suffix().isEmpty())
        return mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return mimes.mimeTypeForName(QStringLiteral("inode/directory"));
}

QIcon icon(const QString& path, bool available) {
    const QMimeType type = FileIcons::type(path, available);
    QIcon result = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (result.isNull())
        result = QApplication::style()->standardIcon(
            type.inherits(QStringLiteral("inode/directory")) ? QStyle::SP_DirIcon
                                                             : QStyle::SP_FileIcon);
    return result;
}

void chooseTheme() {
    const QString current = QIcon::themeName();
    // hicolor is the fallback that other themes build on, so it counts as no theme chosen.
    if (!current.isEmpty() && current != QStringLiteral("hicolor"))
        return;
    for (const QString name : {QStringLiteral("Adwaita"), QStringLiteral("breeze")})
        for (const QString& dir : QIcon::themeSearchPaths())
            if (QFileInfo::exists(dir + QLatin1Char('/') + name + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(name);
                return;
            }
}
} // namespace FileIcons
