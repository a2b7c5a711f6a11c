#pragma once

#include <QImage>
#include <QSizeF>
#include <memory>

class QIODevice;

// What the PDF module (tenvo-pdf.so, Poppler behind it) does for the program. It is a module
// of its own so that Poppler and the libraries it pulls in are loaded with the first PDF
// shown, not at every start; both sides are built from this header in the same build.
class PdfEngine {
public:
    // The module's one exported function, returning its engine (which lives as long as the
    // process).
    static constexpr const char* entryPoint = "tenvo_pdf_engine";
    using Entry = const PdfEngine* (*)();

    class Document {
    public:
        virtual ~Document() = default;
        virtual int pageCount() const = 0;
        // Page `page` (from 0) drawn to fit `pixels`; null when it cannot be drawn.
        virtual QImage render(int page, QSizeF pixels) const = 0;
    };

    // The parsed file, which reads from `file` for as long as it lives; null when the file is
    // no PDF that can be read (locked by a password, damaged).
    virtual std::unique_ptr<Document> open(QIODevice& file) const = 0;

protected:
    ~PdfEngine() = default;
};
