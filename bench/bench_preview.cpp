// Showing a file in the preview: the first page of a 50-page PDF and a 24-megapixel JPEG,
// each drawn to fit the preview's content (516 × 360 pixels), against the command-line tools
// that do the least comparable work in the same run: `pdftoppm -r 72 -f 1 -l 1` for the PDF,
// `djpeg -scale 1/8` and ImageMagick's `convert -thumbnail` for the JPEG.

#include "TinyPdf.h"
#include "platform/linux/PdfDocument.h"
#include "platform/linux/PdfModule.h"
#include "preview/PreviewView.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

const QSize box(516, 360);

const QTemporaryDir& folder() {
    static const QTemporaryDir dir = [] {
        QTemporaryDir d;
        QFile pdf(d.filePath(QStringLiteral("fifty.pdf")));
        pdf.open(QIODevice::WriteOnly);
        pdf.write(tinyPdf(std::vector<QSizeF>(50, QSizeF(612, 792))));
        // A photo-like picture: gradients and noise, so the JPEG is as large as a real one.
        QImage photo(6000, 4000, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                seed = seed * 1664525 + 1013904223;
                const int n = int(seed >> 28);
                line[x] = qRgb((x / 24 + n) & 255, (y / 16 + n) & 255, ((x + y) / 40) & 255);
            }
        }
        photo.save(d.filePath(QStringLiteral("photo.jpg")), "JPEG", 90);
        return d;
    }();
    return dir;
}

QString file(const char* name) {
    return folder().filePath(QLatin1String(name));
}

void peer(benchmark::State& state, const QString& command) {
    folder();
    const QByteArray line = (command + QStringLiteral(" > /dev/null 2>&1")).toLocal8Bit();
    for (auto _ : state)
        if (std::system(line.constData()) != 0)
            state.SkipWithError("the peer failed");
}

void BM_Pdftoppm(benchmark::State& state) {
    peer(state, QStringLiteral("pdftoppm -r 72 -f 1 -l 1 '%1'").arg(file("fifty.pdf")));
}

void BM_Djpeg(benchmark::State& state) {
    peer(state, QStringLiteral("djpeg -scale 1/8 '%1'").arg(file("photo.jpg")));
}

void BM_ConvertThumbnail(benchmark::State& state) {
    peer(state, QStringLiteral("convert '%1' -thumbnail 516x360 png:-").arg(file("photo.jpg")));
}

// What the preview does on its queues for a PDF: open it and draw the first page (the module
// loaded before the first round).
void BM_PreviewPdfFirstPage(benchmark::State& state) {
    const QString path = file("fifty.pdf");
    const PdfModule pdfModule{{QStringLiteral(TENVO_PDF_MODULE)}};
    pdfModule.engine();
    for (auto _ : state) {
        const std::shared_ptr<PdfDocument::Loaded> pdf = PdfDocument::load(pdfModule, path);
        QImage page = pdf ? PdfDocument::renderPage(*pdf, 0, box) : QImage();
        if (page.isNull())
            state.SkipWithError("no page");
        benchmark::DoNotOptimize(page);
    }
}

// For an image: find out what the file is, then decode it scaled to the view.
void BM_PreviewJpeg(benchmark::State& state) {
    const QString path = file("photo.jpg");
    for (auto _ : state) {
        const PreviewView::Probe probe = PreviewView::probe(path);
        QImage image = PreviewView::frame(path, 0, box);
        if (probe.kind != PreviewView::Kind::image || image.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image);
    }
}

BENCHMARK(BM_Pdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewPdfFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
