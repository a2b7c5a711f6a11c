/*
 * Gives tests files in a temporary folder and reads and writes their extended attributes by direct
 * system calls; the constructor tries one write to learn whether the file system takes them.
 */
#include "XattrDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/xattr.h>

XattrDir::XattrDir() {
    supported_ = set(file("probe"), "user.probe", "1");
}

QString XattrDir::file(const QString& relative) const {
    const QString full = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    (void)f.open(QIODevice::WriteOnly);
    return full;
}

std::optional<QByteArray> XattrDir::get(const QString& path, const QString& name) {
    // 64 KiB is the largest value Linux allows, so one call is enough.
    QByteArray buffer(65536, '\0');
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name.toUtf8().constData(),
                                 buffer.data(), size_t(buffer.size()));
    if (n < 0)
        return std::nullopt;
    // An attribute with an empty value gives an empty array, not nullopt.
    buffer.truncate(n);
    return buffer;
}

bool XattrDir::set(const QString& path, const QString& name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(path).constData(), name.toUtf8().constData(),
                      value.constData(), size_t(value.size()), 0) == 0;
}
