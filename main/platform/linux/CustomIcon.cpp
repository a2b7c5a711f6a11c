#include "platform/linux/CustomIcon.h"

#include "platform/LocalPath.h"

#include <QFile>
#include <QImageReader>
#include <gio/gio.h>
#include <memory>

namespace {

// Large pictures are cut down on the reading thread; rows and tiles draw far smaller.
constexpr int maxSide = 256;

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

QString metadataIcon(const QString& path) {
    const std::unique_ptr<GFile, GObjectUnref> file(
        g_file_new_for_path(LocalPath::bytes(path).constData()));
    const std::unique_ptr<GFileInfo, GObjectUnref> info(g_file_query_info(
        file.get(), "metadata::custom-icon", G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info)
        return {};
    const char* value = g_file_info_get_attribute_string(info.get(), "metadata::custom-icon");
    return value ? QString::fromUtf8(value) : QString();
}

QByteArray readSmallFile(const QString& path) {
    const std::unique_ptr<QFile> f = LocalPath::openForReading(path);
    // A ".directory" file is a few lines; anything bigger is not one to read.
    return f ? f->read(64 * 1024) : QByteArray();
}

} // namespace

namespace CustomIcon {

std::optional<QString> fromDirectoryFile(const QByteArray& text, const QString& folder) {
    bool inEntry = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inEntry || eq < 0 || line.left(eq).trimmed() != "Icon")
            continue;
        const QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
        if (value.isEmpty())
            return std::nullopt;
        if (value.startsWith(u'/'))
            return value;
        // A name with a slash is a file beside the ".directory" file; a bare name is the
        // theme's.
        if (value.contains(u'/'))
            return folder + u'/' + (value.startsWith(QStringLiteral("./")) ? value.mid(2) : value);
        return value;
    }
    return std::nullopt;
}

std::optional<QString> fromMetadata(const QString& value) {
    if (value.startsWith(u'/'))
        return value;
    return LocalPath::fromFileUri(value);
}

std::optional<Found> load(const QString& nameOrPath) {
    if (!nameOrPath.startsWith(u'/'))
        return Found{nameOrPath, {}};
    const std::unique_ptr<QFile> f = LocalPath::openForReading(nameOrPath);
    if (!f)
        return std::nullopt;
    QImageReader reader(f.get());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return Found{{}, image};
}

std::optional<Found> folder(const QString& path) {
    std::optional<QString> named = fromMetadata(metadataIcon(path));
    if (!named)
        named = fromDirectoryFile(readSmallFile(path + QStringLiteral("/.directory")), path);
    return named ? load(*named) : std::nullopt;
}

// Linux has no standard for an application bundle's icon. The AppDir convention (ROX, and
// AppImage's inside) puts it at ".DirIcon" in the bundle's top folder; failing that, an
// "icon.png" or "icon.svg" there; failing that, what the bundle's folder itself names.
std::optional<Found> bundle(const QString& path) {
    for (const char* name : {".DirIcon", "icon.png", "icon.svg"})
        if (std::optional<Found> found = load(path + u'/' + QLatin1String(name)))
            return found;
    return folder(path);
}

} // namespace CustomIcon
