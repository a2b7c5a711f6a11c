/*
 * Makes a small picture of a regular file as work on a queue. request() queues make(), which tries
 * the shared cache, then Qt's image reader, then a PDF's first page, and returns the first picture
 * it gets, or a null image. Cancellation is polled between these steps and once more before the
 * result is wrapped in the continuation that calls the requester back.
 */
#include "platform/linux/FileThumbnailer.h"

#include "platform/LocalPath.h"
#include "platform/SerialQueue.h"
#include "platform/linux/PdfDocument.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <glib.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace {

// The file's URI as the thumbnail cache names it: from the path's bytes, escaped as GLib does.
QByteArray uriOf(const QString& path) {
    // GLib returns null for a path that is not absolute; that becomes an empty array here, and
    // g_free accepts null.
    char* uri = g_filename_to_uri(LocalPath::bytes(path).constData(), nullptr, nullptr);
    QByteArray out(uri ? uri : "");
    g_free(uri);
    return out;
}

std::optional<qint64> modifiedSeconds(const QString& path) {
    struct stat st {};
    // A folder, FIFO or device gives nothing, so make() ends before trying to open one.
    if (::stat(LocalPath::bytes(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return qint64(st.st_mtime);
}

QSize fitted(QSize size, QSize box) {
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    // A very thin picture would round down to nothing: 4000x10 in a 128x128 box scales to 128x0,
    // which is raised to 128x1.
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// A cached thumbnail that was made from the file as it is now.
QImage fromCache(const QString& file, qint64 mtime) {
    // The reader's own text lookup splits keys at their first colon; the image keeps them whole.
    const QImage image(file, "png");
    const QString made = image.text(QStringLiteral("Thumb::MTime"));
    // The empty check matters because missing text converts to 0 and would match a file whose time
    // is 0.
    if (made.isEmpty() || made.toLongLong() != mtime)
        return {};
    return image;
}

QImage decoded(const QString& path, QSize pixels) {
    const std::unique_ptr<QFile> file = LocalPath::openForReading(path);
    if (!file)
        return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    // The size is the stored one, before any rotation. A 4000x3000 photo with a quarter turn, in a
    // 256x128 box, decodes at 170x128 and turns into 128x170; the check after reading then brings
    // it to 96x128.
    if (size.isValid())
        reader.setScaledSize(fitted(size, pixels));
    QImage image = reader.read();
    // A format that cannot scale while decoding is scaled afterwards.
    if (!image.isNull() && (image.width() > pixels.width() || image.height() > pixels.height()))
        image = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage firstPage(const PdfModule& module, const QString& path, QSize pixels) {
    const std::shared_ptr<PdfDocument::Loaded> pdf = PdfDocument::load(module, path);
    return pdf ? PdfDocument::renderPage(*pdf, 0, pixels) : QImage();
}

bool startsLikePdf(const QString& path) {
    const std::unique_ptr<QFile> file = LocalPath::openForReading(path);
    return file && file->read(5) == "%PDF-";
}

} // namespace

FileThumbnailer::FileThumbnailer(SerialQueue& queue, const PdfModule& pdf, QString cacheHome)
    : queue_(queue), pdf_(pdf), cacheHome_(std::move(cacheHome)) {}

WorkRef FileThumbnailer::request(const QString& path, QSize pixels, Done done) {
    // The task holds copies rather than `this`, but the PDF module by reference, so the module
    // must outlive queued work.
    return queue_.run([&pdf = pdf_, path, pixels, cache = cacheHome_, done = std::move(done)](
                          const SerialQueue::Stopped& stopped) -> SerialQueue::Continuation {
        QImage picture = make(pdf, path, pixels, cache, stopped);
        if (stopped())
            return {};
        // A null picture is still delivered, so the requester learns there is none; a stopped
        // request delivers nothing.
        return [done, picture] { done(picture); };
    });
}

QString FileThumbnailer::cachePath(const QString& path, const QString& cacheHome,
                                   const char* size) {
    const QByteArray md5 = QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex();
    return cacheHome + QStringLiteral("/thumbnails/") + QLatin1String(size) + QLatin1Char('/') +
           QString::fromLatin1(md5) + QStringLiteral(".png");
}

QImage FileThumbnailer::make(const PdfModule& pdf, const QString& path, QSize pixels,
                             const QString& cacheHome, const std::function<bool()>& stopped) {
    const std::optional<qint64> mtime = modifiedSeconds(path);
    if (!mtime || pixels.isEmpty())
        return {};
    // A normal thumbnail is 128 pixels at most, a large one 256; a smaller one than asked
    // for would look blurred.
    const int side = std::max(pixels.width(), pixels.height());
    for (const char* size : {"normal", "large"}) {
        // A longest side of 128 may use either folder; from 129 on, only the large one is looked
        // in.
        if (side > 128 && size == std::string_view("normal"))
            continue;
        const QImage cached = fromCache(cachePath(path, cacheHome, size), *mtime);
        // A cached 128x96 picture asked for at 64x64 is shrunk to 64x48; one already inside the
        // box is returned unscaled.
        if (!cached.isNull())
            return fitted(cached.size(), pixels) == cached.size()
                       ? cached
                       : cached.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (stopped())
        return {};
    if (QImage image = decoded(path, pixels); !image.isNull())
        return image;
    if (stopped() || !startsLikePdf(path))
        return {};
    return firstPage(pdf, path, pixels);
}
