// Feeds arbitrary bytes to the readers of a folder's own icon: its ".directory" file and
// GIO's "metadata::custom-icon" value, both written by whoever can write the folder.
#include "platform/linux/CustomIcon.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = QStringLiteral("/home/u/Folder");
    // A theme name or an absolute path, on one line.
    if (const std::optional<QString> icon = CustomIcon::fromDirectoryFile(bytes, folder))
        if (icon->isEmpty() || icon->contains(u'\n') ||
            (icon->contains(u'/') && !icon->startsWith(u'/')))
            __builtin_trap();
    if (const std::optional<QString> file = CustomIcon::fromMetadata(QString::fromUtf8(bytes)))
        if (!file->startsWith(u'/'))
            __builtin_trap();
    return 0;
}
