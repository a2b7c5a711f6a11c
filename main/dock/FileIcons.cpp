#include "dock/FileIcons.h"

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
    if (available)
        type = mimes.mimeTypeForFile(info);
    else if (!info.suffix().isEmpty())
        type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    else
        type = mimes.mimeTypeForName(QStringLiteral("inode/directory"));
    QIcon result = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (result.isNull())
        result = QApplication::style()->standardIcon(
            type.inherits(QStringLiteral("inode/directory")) ? QStyle::SP_DirIcon
                                                             : QStyle::SP_FileIcon);
    return result;
}
} // namespace FileIcons
