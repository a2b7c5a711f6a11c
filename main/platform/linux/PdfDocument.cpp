#include "platform/linux/PdfDocument.h"

#include "platform/LocalPath.h"
#include "platform/SerialQueue.h"

#include <QFile>
#include <algorithm>
#include <poppler/qt6/poppler-qt6.h>

struct PdfDocument::Loaded {
    // The parser reads from the file for as long as the document lives.
    std::unique_ptr<QFile> file;
    std::unique_ptr<Poppler::Document> document;
};

PdfDocument::PdfDocument(SerialQueue& queue) : queue_(queue) {}

PdfDocument::~PdfDocument() {
    cancelWork(opening_);
}

std::shared_ptr<PdfDocument::Loaded> PdfDocument::load(const QString& path) {
    auto loaded = std::make_shared<Loaded>();
    loaded->file = LocalPath::openForReading(path);
    if (!loaded->file)
        return nullptr;
    loaded->document = Poppler::Document::load(loaded->file.get());
    if (!loaded->document || loaded->document->isLocked())
        return nullptr;
    loaded->document->setRenderHint(Poppler::Document::Antialiasing);
    loaded->document->setRenderHint(Poppler::Document::TextAntialiasing);
    return loaded;
}

int PdfDocument::pageCount(const Loaded& loaded) {
    return loaded.document->numPages();
}

QImage PdfDocument::renderPage(const Loaded& loaded, int page, QSizeF pixels) {
    if (page < 0 || page >= loaded.document->numPages() || pixels.isEmpty())
        return {};
    const std::unique_ptr<Poppler::Page> p = loaded.document->page(page);
    if (!p)
        return {};
    // Page sizes are in points, 72 to the inch.
    const QSizeF points = p->pageSizeF();
    if (points.isEmpty())
        return {};
    const double scale =
        std::min(pixels.width() / points.width(), pixels.height() / points.height());
    return p->renderToImage(72 * scale, 72 * scale);
}

void PdfDocument::open(const QString& path, Opened opened) {
    cancelWork(opening_);
    loaded_.reset();
    pageCount_ = 0;
    opening_ = queue_.run([this, path, opened = std::move(opened)]() -> SerialQueue::Continuation {
        std::shared_ptr<Loaded> loaded = load(path);
        const int pages = loaded ? pageCount(*loaded) : 0;
        return [this, loaded, pages, opened] {
            opening_.reset();
            loaded_ = loaded;
            pageCount_ = pages;
            opened(bool(loaded));
        };
    });
}

WorkRef PdfDocument::render(int page, QSizeF size, double ratio, Rendered done) {
    if (!loaded_) {
        done({});
        return nullptr;
    }
    // The queue holds the document only while it draws: a render for a document that went
    // or was replaced meanwhile is skipped, or its answer dropped.
    return queue_.run([document = std::weak_ptr<const Loaded>(loaded_), page, pixels = size * ratio,
                       ratio, done = std::move(done)]() -> SerialQueue::Continuation {
        QImage image;
        if (const std::shared_ptr<const Loaded> loaded = document.lock())
            image = renderPage(*loaded, page, pixels);
        else
            return {};
        image.setDevicePixelRatio(ratio);
        return [document, done, image] {
            if (!document.expired())
                done(image);
        };
    });
}
