#pragma once

#include "platform/Work.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

class PdfModule;
class SerialQueue;

// A PDF file for showing its pages. Opening and rendering run on a background queue, one at
// a time (the renderer may not work on one document from two threads); results come back on
// the main thread. Without the PDF module no file opens.
class PdfDocument {
public:
    // What the queue works on: the open file and the parsed document.
    struct Loaded;
    using Opened = std::function<void(bool ok)>;
    using Rendered = std::function<void(const QImage& page)>;

    PdfDocument(SerialQueue& queue, const PdfModule& module);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Opens the file, replacing the document shown so far; `opened` tells whether it is a PDF
    // that can be read (not locked by a password, not damaged).
    void open(const QString& path, Opened opened);
    bool isOpen() const { return bool(loaded_); }
    // 0 until opened.
    int pageCount() const { return pageCount_; }
    // Renders page `page` (from 0) to fit `size` in logical pixels at `ratio` device pixels
    // each; `done` gets the picture, with that device pixel ratio, or a null image when the
    // page cannot be drawn (right away when no document is open). Cancelling the handle drops
    // the answer; so does the document going or being replaced first.
    WorkRef render(int page, QSizeF size, double ratio, Rendered done);

    // The steps themselves, for any thread: the parsed file (absent when unreadable or
    // without the module) and a page drawn to fit `pixels`.
    static std::shared_ptr<Loaded> load(const PdfModule& module, const QString& path);
    static int pageCount(const Loaded& loaded);
    static QImage renderPage(const Loaded& loaded, int page, QSizeF pixels);

private:
    SerialQueue& queue_;
    const PdfModule& module_;
    std::shared_ptr<Loaded> loaded_;
    int pageCount_ = 0;
    WorkRef opening_;
};
