#include "browser/RowIcons.h"

#include "browser/FolderContents.h"
#include "platform/linux/FileIcons.h"

#include <QMimeDatabase>

QIcon RowIcons::icon(const QString& path, bool isFolder) {
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (isFolder || dot <= 0 || FolderContents::isPackageName(name))
        return FileIcons::icon(path, true);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    auto found = byType_.find(type.name());
    if (found == byType_.end())
        found = byType_.emplace(type.name(), FileIcons::icon(name, false)).first;
    return found->second;
}
