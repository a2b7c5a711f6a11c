/*
 * Finds a file's icon by its MIME type in the current icon theme, and picks a theme when the
 * desktop has set none. The theme name that chooseTheme() sets is the one icon() looks names up
 * in.
 */
#include "dock/FileIcons.h"

#include "model/Paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>

namespace FileIcons {
QIcon icon(const QString& path, bool available) {
    const QMimeDatabase mimes;
    const QFileInfo info(path);
    QMimeType type;
    // Qt's file classes cannot reach a name that is not UTF-8: its folder is found here, its
    // file type by its name.
    if (available && isFolder(path))
        type = mimes.mimeTypeForName(QStringLiteral("inode/directory"));
    else if (available)
        type = mimes.mimeTypeForFile(info);
    else if (!info.suffix().isEmpty())
        type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    else
        type = mimes.mimeTypeForName(QStringLiteral("inode/directory"));
    QIcon result = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    // A theme may hold neither name; the style's built-in pictures still tell folders from files.
    if (result.isNull())
        result = QApplication::style()->standardIcon(
            type.inherits(QStringLiteral("inode/directory")) ? QStyle::SP_DirIcon
                                                             : QStyle::SP_FileIcon);
    return result;
}

void chooseTheme() {
    const QString current = QIcon::themeName();
    // The hicolor theme is the base that other icon themes fall back on, so having only that
    // counts as having no theme.
    if (!current.isEmpty() && current != QStringLiteral("hicolor"))
        return;
    // The order of names outranks the order of folders: Adwaita in the last search path is taken
    // before breeze in the first. With neither installed the theme stays as it was.
    for (const QString name : {QStringLiteral("Adwaita"), QStringLiteral("breeze")})
        for (const QString& dir : QIcon::themeSearchPaths())
            if (QFileInfo::exists(dir + QLatin1Char('/') + name + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(name);
                return;
            }
}
} // namespace FileIcons
