#include "model/Paths.h"

#include <QFileInfo>

namespace {
// The extension of the last path component; a leading dot (hidden file) is not one.
QString pathExtension(const QString& path) {
    const QString name = path.section('/', -1);
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.mid(dot + 1) : QString();
}

bool isPackage(const QFileInfo& info) {
    return info.isDir() && pathExtension(info.filePath()).compare("app", Qt::CaseInsensitive) == 0;
}
} // namespace

QString normalizePath(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

bool isFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

bool isApp(const QString& path) {
    const QString ext = pathExtension(path).toLower();
    return ext == "app" || ext == "desktop" || ext == "appimage";
}

bool isBrowsableFolder(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return pathExtension(path).isEmpty();
    return info.isDir() && !isPackage(info);
}
