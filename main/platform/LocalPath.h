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
// The local path a file URI names (no host, or "localhost"): absolute, with "." and ".."
// segments resolved and no doubled or trailing slash, each byte kept; absent for any other
// URI, a relative path, a malformed escape or a NUL byte.
std::optional<QString> fromFileUri(const QString& uri);
// The user's home folder ($HOME, cleaned; the root when unset), read afresh on each call.
QString home();
// The regular file at `path` (links followed) opened for reading by its bytes; absent when it
// cannot be opened or is something else: opening or reading a FIFO or a device can wait for
// ever, so every file the dock reads for itself comes through here. On failure errno tells
// why open() failed, 0 when it was not a regular file.
std::unique_ptr<QFile> openForReading(const QString& path);
// The same for `name` in the open folder `dirFd`.
std::unique_ptr<QFile> openForReadingAt(int dirFd, const QByteArray& name);
// Whether `path` (links followed) is a regular file.
bool isRegularFile(const QString& path);
} // namespace LocalPath
