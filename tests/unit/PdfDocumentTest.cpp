/*
 * Checks opening and drawing of PDF pages step by step, with a ManualQueue in place of a running
 * thread. The fixture writes small generated PDFs to a temporary folder, and queued work waits
 * until the test lets it run. drain() does the work and delivers the answers, while runWork() does
 * the work and returns the answers as callables, so a test can destroy the document between the
 * two.
 */
#include "platform/linux/PdfDocument.h"
#include "ManualQueue.h"
#include "TestFiles.h"
#include "TinyPdf.h"
#include "platform/linux/PdfModule.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct PdfDocumentTest : testing::Test {
    QTemporaryDir tmp;
    ManualQueue queue;
    PdfModule module{{QStringLiteral(TENVO_PDF_MODULE)}};
    PdfDocument pdf{queue, module};
    // Empty means no answer yet, which is different from an answer of false; open() clears it so
    // that an earlier result cannot pass for a new one.
    std::optional<bool> opened;

    QString write(const QString& name, const QByteArray& bytes) const {
        return writeTestFile(tmp.filePath(name), bytes);
    }
    void open(const QString& path) {
        opened.reset();
        pdf.open(path, [this](bool ok) { opened = ok; });
    }
};

TEST_F(PdfDocumentTest, OpensOnTheQueueAndCountsPages) {
    open(write("two.pdf", tinyPdf({{300, 400}, {200, 100}})));
    EXPECT_FALSE(opened);
    EXPECT_EQ(pdf.pageCount(), 0);
    EXPECT_EQ(queue.pending(), 1);
    queue.drain();
    EXPECT_EQ(opened, true);
    EXPECT_TRUE(pdf.isOpen());
    EXPECT_EQ(pdf.pageCount(), 2);
}

TEST_F(PdfDocumentTest, WhatIsNoReadablePdfDoesNotOpen) {
    const QByteArray whole = tinyPdf({{100, 100}});
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing", tmp.filePath("nothing.pdf")},
        {"text", write("notes.pdf", "just some words\n")},
        {"cut short", write("cut.pdf", whole.left(40))},
        {"empty", write("empty.pdf", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.path);
        queue.drain();
        // An empty optional does not equal false, so this also fails when the callback never ran.
        EXPECT_EQ(opened, false);
        EXPECT_FALSE(pdf.isOpen());
        EXPECT_EQ(pdf.pageCount(), 0);
    }
}

TEST_F(PdfDocumentTest, WithoutTheModuleNoPdfOpensAndTheNextCandidateIsTried) {
    const QString pdfPath = write("two.pdf", tinyPdf({{300, 400}, {200, 100}}));
    // Not a library at all, then no file: neither loads, and nothing else breaks.
    const QString notALibrary = write("tenvo-pdf.so", "not a library\n");
    const PdfModule missing{{notALibrary, tmp.filePath("gone/tenvo-pdf.so")}};
    PdfDocument document{queue, missing};
    std::optional<bool> ok;
    document.open(pdfPath, [&](bool o) { ok = o; });
    queue.drain();
    EXPECT_EQ(ok, false);
    EXPECT_EQ(missing.engine(), nullptr);

    const PdfModule second{{notALibrary, QStringLiteral(TENVO_PDF_MODULE)}};
    EXPECT_NE(second.engine(), nullptr);
}

TEST_F(PdfDocumentTest, APageIsDrawnToFitAtTheDevicePixelRatio) {
    open(write("two.pdf", tinyPdf({{300, 400}, {200, 100}})));
    queue.drain();
    QImage page;
    int answers = 0;
    // Pages count from 0, so this is the 200 × 100 one. The 100 × 100 box at ratio 2 gives 200 ×
    // 200 device pixels; the width limits the scale to 200 / 200 = 1, and the height stays 100.
    pdf.render(1, QSizeF(100, 100), 2, [&](const QImage& image) {
        page = image;
        ++answers;
    });
    EXPECT_EQ(answers, 0) << "drawn on the queue";
    queue.drain();
    ASSERT_EQ(answers, 1);
    // 200 × 100 points into 200 × 200 device pixels.
    EXPECT_EQ(page.size(), QSize(200, 100));
    EXPECT_EQ(page.devicePixelRatio(), 2);
    // Both samples lie on the middle row, near the left and right edges, so a mirrored page would
    // fail.
    EXPECT_EQ(QColor(page.pixel(20, 50)), QColor(Qt::black));
    EXPECT_EQ(QColor(page.pixel(180, 50)), QColor(Qt::white));
}

TEST_F(PdfDocumentTest, NoPictureForAPageThatIsNotThereOrWithoutADocument) {
    std::vector<bool> nulls;
    auto done = [&](const QImage& image) { nulls.push_back(image.isNull()); };
    pdf.render(0, QSizeF(50, 50), 1, done);
    EXPECT_EQ(nulls, std::vector<bool>{true}) << "at once without a document";
    open(write("one.pdf", tinyPdf({{100, 100}})));
    queue.drain();
    pdf.render(1, QSizeF(50, 50), 1, done);
    pdf.render(-1, QSizeF(50, 50), 1, done);
    // Page 0 exists, but an empty box leaves nothing to draw, and the callback still gets a null
    // image.
    pdf.render(0, QSizeF(0, 0), 1, done);
    queue.drain();
    EXPECT_EQ(nulls, (std::vector<bool>{true, true, true, true}));
}

TEST_F(PdfDocumentTest, ARenderCancelledOrForAReplacedDocumentIsDropped) {
    const QString one = write("one.pdf", tinyPdf({{100, 100}}));
    open(one);
    queue.drain();
    int answers = 0;
    auto done = [&](const QImage&) { ++answers; };
    WorkRef cancelled = pdf.render(0, QSizeF(50, 50), 1, done);
    cancelled->cancel();
    pdf.render(0, QSizeF(50, 50), 1, done);
    // Opening again drops the pending render, even though the path is the same.
    open(one);
    queue.drain();
    EXPECT_EQ(opened, true);
    EXPECT_EQ(answers, 0);

    // Drawn, but the document went before the answer arrived.
    auto doc = std::make_unique<PdfDocument>(queue, module);
    doc->open(one, [](bool) {});
    queue.drain();
    doc->render(0, QSizeF(50, 50), 1, done);
    auto drawn = queue.runWork();
    ASSERT_EQ(drawn.size(), 1u);
    // The page is drawn but its answer is still held in drawn, so the callable outlives the
    // document and must not call done.
    doc.reset();
    drawn[0]();
    EXPECT_EQ(answers, 0);
}

} // namespace
