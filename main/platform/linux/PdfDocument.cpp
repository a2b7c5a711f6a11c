#include "platform/linux/PdfDocument.h"

#include "platform/LocalPath.h"
#include "platform/SerialQueue.h"
#include "platform/linux/PdfEngine.h"
#include "platform/linux/PdfModule.h"

#include <QFile>

struct PdfDocument::Loaded {
    // The parser reads from the file for as long as the document lives.
    std::unique_ptr<QFile> file;
    std::unique_ptr<PdfEngine::Document> document;
};

PdfDocument::PdfDocument(SerialQueue& queue, const PdfModule& module)
    : queue_(queue), module_(module) {}

PdfDocument::~PdfDocument() {
    cancelWork(opening_);
}

std::shared_ptr<PdfDocument::Loaded> PdfDocument::load(const PdfModule& module,
                                                       const QString& path) {
    auto loaded = std::make_shared<Loaded>();
    loaded->file = LocalPath::openForReading(path);
    if (!loaded->file)
        return nullptr;
    const PdfEngine* engine = module.engine();
    if (!engine)
        return nullptr;
    loaded->document = engine->open(*loaded->file);
    if (!loaded->document)
        return nullptr;
    return loaded;
}

int PdfDocument::pageCount(const Loaded& loaded) {
    return loaded.document->pageCount();
}

QImage PdfDocument::renderPage(const Loaded& loaded, int page, QSizeF pixels) {
    if (page < 0 || page >= loaded.document->pageCount() || pixels.isEmpty())
        return {};
    return loaded.document->render(page, pixels);
}

void PdfDocument::open(const QString& path, Opened opened) {
    cancelWork(opening_);
    loaded_.reset();
    pageCount_ = 0;
    // The queue's thread reads the module, which outlives every document, not this object.
    opening_ = queue_.run(
        [this, &module = module_, path, opened = std::move(opened)]() -> SerialQueue::Continuation {
            std::shared_ptr<Loaded> loaded = load(module, path);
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
