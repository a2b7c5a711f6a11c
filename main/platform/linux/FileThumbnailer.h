#pragma once

#include "platform/Thumbnailer.h"

#include <QString>

class PdfModule;
class SerialQueue;

// The real thumbnailer, on a background queue: the desktop's shared thumbnail cache first
// ($XDG_CACHE_HOME/thumbnails/normal or large, named by the MD5 of the file's URI, used only
// while its Thumb::MTime matches the file), else the image decoded at the size asked for, or
// a PDF's first page, else nothing.
class FileThumbnailer : public Thumbnailer {
public:
    // `cacheHome` is the user's cache folder ($XDG_CACHE_HOME).
    FileThumbnailer(SerialQueue& queue, const PdfModule& pdf, QString cacheHome);
    WorkRef request(const QString& path, QSize pixels, Done done) override;

    // The steps, for any thread; `stopped` is asked between them.
    static QImage make(const PdfModule& pdf, const QString& path, QSize pixels,
                       const QString& cacheHome, const std::function<bool()>& stopped);
    // Where the shared cache keeps the file's thumbnail of a size ("normal", "large").
    static QString cachePath(const QString& path, const QString& cacheHome, const char* size);

private:
    SerialQueue& queue_;
    const PdfModule& pdf_;
    const QString cacheHome_;
};
