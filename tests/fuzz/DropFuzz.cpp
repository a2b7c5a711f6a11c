// Feeds arbitrary bytes to the readers of what is dropped on the dock and its group panels:
// a text/uri-list from any program, and the dock's own item type, whose bytes are a path.
#include "platform/LocalPath.h"

#include <QByteArray>
#include <QMimeData>
#include <QUrl>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QMimeData payload;
    payload.setData(QStringLiteral("text/uri-list"), bytes);
    for (const QUrl& url : payload.urls()) {
        const std::optional<QString> path = LocalPath::fromFileUri(url.toString(QUrl::FullyEncoded));
        // An absolute path whose bytes name exactly one file.
        if (path && (!path->startsWith(u'/') || LocalPath::bytes(*path).contains('\0')))
            __builtin_trap();
        // Written as a URL again, it names the same path.
        if (path && LocalPath::fromFileUri(QString::fromLatin1(
                        "file://" + LocalPath::bytes(*path).toPercentEncoding("/"))) != path)
            __builtin_trap();
    }
    // The item type carries a path as the file system's bytes: they come back unchanged.
    if (LocalPath::bytes(LocalPath::fromBytes(bytes)) != bytes)
        __builtin_trap();
    return 0;
}
