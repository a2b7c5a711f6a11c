#pragma once

#include "platform/Work.h"

#include <QSize>
#include <functional>

class QImage;
class QString;

// Small pictures of files for the preview grid and the rows that show them.
class Thumbnailer {
public:
    // A null image when the file has no picture.
    using Done = std::function<void(const QImage& picture)>;
    virtual ~Thumbnailer() = default;
    // Asks for a picture of the file that fits `pixels` (device pixels, never enlarged);
    // `done` runs on the main thread unless the handle was cancelled first.
    virtual WorkRef request(const QString& path, QSize pixels, Done done) = 0;
};
