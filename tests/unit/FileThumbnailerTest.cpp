/*
 * Checks how small pictures of files are made: from the thumbnail cache shared by desktop programs
 * if it holds a current one, else by decoding the image or drawing the first page of a PDF. Most
 * tests call the static make() directly and tell the source by colour, with a red file and a blue
 * or green cached thumbnail. The last test goes through request(), where the answer arrives once
 * the queue is drained.
 */
#include "platform/linux/FileThumbnailer.h"
#include "ManualQueue.h"
#include "TestFiles.h"
#include "TinyPdf.h"
#include "platform/linux/PdfModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The order of the members matters: the cache path is taken from the temporary folder, and the
// thumbnailer is built from the queue, the PDF module and that path. Destruction runs in reverse,
// so the thumbnailer goes before what it was built from.
struct FileThumbnailerTest : testing::Test {
    QTemporaryDir tmp;
    QString cacheHome = tmp.filePath("cache");
    ManualQueue queue;
    PdfModule pdf{{QStringLiteral(TENVO_PDF_MODULE)}};
    FileThumbnailer thumbnailer{queue, pdf, cacheHome};

    // A picture of one colour, saved in the format.
    QString picture(const QString& name, QSize size, Qt::GlobalColor color,
                    const char* format) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = tmp.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        return writeTestFile(tmp.filePath(name), bytes);
    }
    // The shared cache's thumbnail of `path`, made when the file had `mtime`.
    void cacheThumbnail(const QString& path, const char* size, qint64 mtime,
                        Qt::GlobalColor color) const {
        // Saving an image does not create folders, so the cache folder for this size has to be
        // made first.
        const QString file = FileThumbnailer::cachePath(path, cacheHome, size);
        QDir().mkpath(QFileInfo(file).path());
        QImage thumb(QSize(128, 85), QImage::Format_RGB32);
        thumb.fill(color);
        // The modification time travels inside the PNG as a text entry. It has to be set before
        // saving and is what marks the thumbnail as current or out of date.
        thumb.setText("Thumb::MTime", QString::number(mtime));
        EXPECT_TRUE(thumb.save(file, "png"));
    }
    static qint64 mtimeOf(const QString& path) {
        return QFileInfo(path).lastModified().toSecsSinceEpoch();
    }
    QImage make(const QString& path, QSize pixels) const {
        // Runs at once in the calling thread, past the queue, with a callback that answers false
        // throughout.
        return FileThumbnailer::make(pdf, path, pixels, cacheHome, [] { return false; });
    }
};

TEST_F(FileThumbnailerTest, TheCacheIsNamedByTheMd5OfTheFilesUri) {
    // Other desktop programs use the same cache, so a different name for this path would miss
    // their thumbnails.
    EXPECT_EQ(FileThumbnailer::cachePath("/home/u/a b.png", "/c", "normal"),
              "/c/thumbnails/normal/207e836b540c01e27fd831f5798de372.png");
}

TEST_F(FileThumbnailerTest, ImagesAreDecodedToFitWithoutEnlarging) {
    // The tighter side decides the scale. For 300x200 in a 64x64 box, the width gives 64/300, and
    // 200 * 64 / 300 = 42.7 is expected as 42. The 40x30 picture is smaller than its box and keeps
    // its size.
    const struct {
        const char* format;
        QSize size;
        QSize box;
        QSize expected;
    } cases[] = {
        {"png", {300, 200}, {64, 64}, {64, 42}},
        {"jpg", {200, 400}, {100, 100}, {50, 100}},
        {"png", {40, 30}, {256, 256}, {40, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const QString path = picture(QString("p.") + c.format, c.size, Qt::red, c.format);
        const QImage image = make(path, c.box);
        EXPECT_EQ(image.size(), c.expected);
        // JPEG does not keep colours exactly, so the test asks for a strong red in the middle
        // instead of an equal value.
        EXPECT_GT(qRed(image.pixel(image.width() / 2, image.height() / 2)), 200);
    }
}

TEST_F(FileThumbnailerTest, ACachedThumbnailIsUsedOnlyWhileTheFileIsUnchanged) {
    const QString path = picture("photo.png", {300, 200}, Qt::red, "png");
    cacheThumbnail(path, "normal", mtimeOf(path), Qt::blue);
    EXPECT_EQ(make(path, {128, 128}).pixel(10, 10), QColor(Qt::blue).rgb());
    // Scaled down when a smaller picture is wanted.
    EXPECT_EQ(make(path, {64, 64}).size(), QSize(64, 42));

    // This overwrites the thumbnail of the same path. One second of difference is enough for it to
    // be passed over and the red file to be decoded.
    cacheThumbnail(path, "normal", mtimeOf(path) - 1, Qt::blue);
    EXPECT_EQ(make(path, {128, 128}).pixel(10, 10), QColor(Qt::red).rgb()) << "out of date";
}

TEST_F(FileThumbnailerTest, ALargePictureComesFromTheLargeCacheOnly) {
    const QString path = picture("photo.png", {600, 400}, Qt::red, "png");
    // The "normal" thumbnail is current but too small for 256 pixels, so the file itself is
    // decoded until a "large" one exists.
    cacheThumbnail(path, "normal", mtimeOf(path), Qt::blue);
    EXPECT_EQ(make(path, {256, 256}).pixel(10, 10), QColor(Qt::red).rgb());
    cacheThumbnail(path, "large", mtimeOf(path), Qt::green);
    EXPECT_EQ(make(path, {256, 256}).pixel(10, 10), QColor(Qt::green).rgb());
}

TEST_F(FileThumbnailerTest, APdfShowsItsFirstPage) {
    // The pages differ in shape to show which one was drawn: 200x100 fits the box as 100x50,
    // whereas the second page would fill it as 100x100.
    const QString path = write("doc.pdf", tinyPdf({{200, 100}, {100, 100}}));
    const QImage image = make(path, {100, 100});
    EXPECT_EQ(image.size(), QSize(100, 50));
    EXPECT_EQ(QColor(image.pixel(10, 25)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(90, 25)), QColor(Qt::white));
}

TEST_F(FileThumbnailerTest, NothingForOtherFiles) {
    // The broken picture starts with the PNG signature but has no image data behind it, so it may
    // pass for a PNG and must still end in a null image.
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"text", write("notes.txt", "hello\n")},
        {"missing", tmp.filePath("gone.png")},
        {"folder", tmp.path()},
        {"broken picture", write("broken.png", "\x89PNG\r\n\x1a\nrest")},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(make(c.path, {64, 64}).isNull()) << c.name;
}

TEST_F(FileThumbnailerTest, RequestsAnswerOnTheMainThreadUnlessCancelled) {
    const QString path = picture("p.png", {30, 20}, Qt::red, "png");
    std::vector<QSize> answers;
    auto done = [&](const QImage& image) { answers.push_back(image.size()); };
    // The returned handle is dropped here and the request is still answered, so callers need to
    // hold it just for cancelling.
    thumbnailer.request(path, {64, 64}, done);
    WorkRef cancelled = thumbnailer.request(path, {10, 10}, done);
    EXPECT_TRUE(answers.empty());
    cancelled->cancel();
    queue.drain();
    // A single size of 30x20 proves two things: the cancelled request gave no answer, not even an
    // empty one, and the small picture was not enlarged.
    EXPECT_EQ(answers, std::vector<QSize>{QSize(30, 20)});
}

} // namespace
