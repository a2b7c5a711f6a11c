/*
 * Opens PDFs with Poppler and draws their pages as images behind the PdfEngine interface. The
 * exported function at the end gives the loader one shared engine, whose open() wraps a readable
 * file in a document that then answers for page count and rendering.
 */
#include "platform/linux/PopplerEngine.h"

#include <QtGlobal>
#include <algorithm>
#include <poppler/qt6/poppler-qt6.h>

namespace {

class PopplerDocument : public PdfEngine::Document {
public:
    explicit PopplerDocument(std::unique_ptr<Poppler::Document> document)
        : document_(std::move(document)) {}

    int pageCount() const override { return document_->numPages(); }

    QImage render(int page, QSizeF pixels) const override {
        const std::unique_ptr<Poppler::Page> p = document_->page(page);
        if (!p)
            return {};
        // Page sizes are in points, 72 to the inch.
        const QSizeF points = p->pageSizeF();
        // An empty size would make the scale below divide by zero.
        if (points.isEmpty())
            return {};
        // The smaller ratio keeps the whole page inside the box, undistorted: 600 by 800 points
        // into 300 by 200 pixels gives min(0.5, 0.25) = 0.25, so 18 dpi and a picture of 150 by
        // 200.
        const double scale =
            std::min(pixels.width() / points.width(), pixels.height() / points.height());
        return p->renderToImage(72 * scale, 72 * scale);
    }

private:
    const std::unique_ptr<Poppler::Document> document_;
};

} // namespace

std::unique_ptr<PdfEngine::Document> PopplerEngine::open(QIODevice& file) const {
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked())
        return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return std::make_unique<PopplerDocument>(std::move(document));
}

extern "C" Q_DECL_EXPORT const PdfEngine* tenvo_pdf_engine() {
    static const PopplerEngine engine;
    return &engine;
}
