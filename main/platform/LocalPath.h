#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QFile;
class QUrl;

// A path is kept as the bytes the file system gave. Bytes that are not UTF-8 (a name written
// in another encoding) are held in the QString as the lone surrogates U+DC80..U+DCFF, one per
// byte, so that every file the user can see can be kept and found again; Qt's own file name
// decoding replaces them. Paths with such bytes reach the file system through `bytes`, never
// through Qt's file classes.
namespace LocalPath {
QString fromBytes(const QByteArray& bytes);
QByteArray bytes(const QString& path);
// Whether the path holds bytes that are not UTF-8.
bool hasForeignBytes(const QString& path);
// The user's home folder ($HOME, cleaned; the root when unset), read afresh on each call.
QString home();
// The path a file URL names, its bytes kept (Qt's own conversion drops names that are not
// UTF-8); absent for another scheme, another host, or a path no file can have (relative, or
// holding a NUL, which would name a different file).
std::optional<QString> fromFileUrl(const QUrl& url);
// The file opened for reading by its bytes; absent when it cannot be opened.
std::unique_ptr<QFile> openForReading(const QString& path);
} // namespace LocalPath
