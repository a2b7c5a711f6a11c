/*
 * Shows one file: PDF pages and image frames as a drawn picture, text in a read-only editor,
 * anything else as icon, kind and size. showFile() drops the last file's work and state, then
 * opens a PDF or has the decode queue probe the file. Pictures go through requestPicture() and
 * setPicture(), and the queue's work hands back a continuation that changes the view's members.
 */
#include "preview/PreviewView.h"

#include "browser/FileStat.h"
#include "browser/FolderContents.h"
#include "model/Paths.h"
#include "platform/LocalPath.h"
#include "platform/SerialQueue.h"
#include "platform/Trace.h"
#include "platform/Workspace.h"
#include "platform/linux/PdfDocument.h"

#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStringDecoder>

namespace {

QSize pixelsOf(const QWidget& w) {
    return (QSizeF(w.size()) * w.devicePixelRatioF()).toSize();
}

} // namespace

PreviewView::PreviewView(Services services, QWidget* parent) : QWidget(parent), s_(services) {
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setAccessibleName(QStringLiteral("File contents"));
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->hide();
}

// Work under way captures this, so it is cancelled before the view goes.
PreviewView::~PreviewView() {
    cancelWork(probing_);
    cancelWork(drawing_);
}

PreviewView::Probe PreviewView::probe(const QString& path) {
    Probe p;
    const std::optional<FileStat> st = FileStat::read(path);
    p.size = st ? st->size : 0;
    p.kindName = FolderContents::kind(path, st && st->isDirectory);
    const std::unique_ptr<QFile> file =
        st && !st->isDirectory ? LocalPath::openForReading(path) : nullptr;
    if (!file) {
        // Folders, unreadable paths and files that do not open end here, with size and kind name
        // already set.
        p.kind = Kind::other;
        return p;
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForFileNameAndData(path, file.get());
    // Type detection may have read from the file, and the image reader has to start at byte 0.
    file->seek(0);
    // An image type that the reader cannot read falls through: SVG, which inherits text/plain, is
    // then shown as text.
    if (mime.name().startsWith(QLatin1String("image/"))) {
        QImageReader reader(file.get());
        if (reader.canRead()) {
            p.kind = Kind::image;
            // imageCount() is 0 for formats that cannot tell, which counts as one frame.
            p.frames = std::max(1, reader.imageCount());
            return p;
        }
        file->seek(0);
    }
    if (mime.inherits(QStringLiteral("text/plain"))) {
        p.kind = Kind::text;
        p.text = readText(path);
        return p;
    }
    p.kind = Kind::other;
    return p;
}

QImage PreviewView::frame(const QString& path, int index, QSize pixels) {
    const std::unique_ptr<QFile> file = LocalPath::openForReading(path);
    if (!file || pixels.isEmpty())
        return {};
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    // Readers that cannot jump read their way to the frame.
    if (index > 0 && !reader.jumpToImage(index))
        for (int i = 0; i < index; ++i)
            if (reader.read().isNull())
                return {};
    const QSize size = reader.size();
    // Decodes straight to the smaller size and does not enlarge: 4000 by 3000 into 1032 by 600
    // gives 800 by 600. A very thin image keeps at least 1 pixel a side.
    if (size.isValid() && (size.width() > pixels.width() || size.height() > pixels.height()))
        reader.setScaledSize(size.scaled(pixels, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    // Needed when the size was not known, and for photos turned by their orientation: scaling
    // comes before the turn, so 800 by 600 can come out as 600 by 800 and is then shrunk to 450 by
    // 600.
    if (!image.isNull() && (image.width() > pixels.width() || image.height() > pixels.height()))
        image = image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QString PreviewView::readText(const QString& path) {
    const std::unique_ptr<QFile> file = LocalPath::openForReading(path);
    if (!file)
        return {};
    const QByteArray bytes = file->read(textLimit);
    // A byte-order mark names the encoding; otherwise UTF-8 when the bytes are valid UTF-8,
    // else Latin-1, which reads any byte.
    if (const std::optional<QStringConverter::Encoding> e =
            QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*e, QStringDecoder::Flag::Stateless);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

// Cancelling comes first, so that no late result of the last file lands in the new state.
// setPages(0, 0) tells the panel to drop the old page controls. An empty path leaves the view
// blank.
void PreviewView::showFile(const QString& path) {
    cancelWork(probing_);
    cancelWork(drawing_);
    path_ = path;
    kind_ = Kind::none;
    info_ = {};
    icon_ = {};
    picture_ = {};
    ready_ = false;
    text_->hide();
    text_->clear();
    // A new document object drops whatever the last one was still opening or drawing.
    pdf_ = std::make_unique<PdfDocument>(s_.pdf, s_.pdfModule);
    setPages(0, 0);
    update();
    if (path.isEmpty())
        return;
    // section() returns the whole string when there is no dot, hence the second test. “Report.PDF”
    // counts as a PDF by its name alone, without probe().
    if (path.section(u'.', -1).toLower() == QLatin1String("pdf") && path.contains(u'.')) {
        kind_ = Kind::pdf;
        pdf_->open(path, [this](bool ok) {
            if (!ok) {
                markReady();
                return;
            }
            setPages(0, pdf_->pageCount());
            requestPicture();
        });
        return;
    }
    probing_ = s_.decode.run([this, path]() -> SerialQueue::Continuation {
        const Probe p = probe(path);
        return [this, p] {
            probing_.reset();
            probed(p);
        };
    });
}

void PreviewView::probed(const Probe& p) {
    // Set before setPages(), whose onPages leads the panel to ask for kind(), and before
    // requestPicture(), which chooses by it.
    kind_ = p.kind;
    info_ = p;
    switch (p.kind) {
    case Kind::image:
        setPages(0, p.frames);
        requestPicture();
        break;
    case Kind::text:
        text_->setPlainText(p.text);
        text_->setGeometry(rect());
        text_->show();
        markReady();
        break;
    default:
        // Looked up once: painting happens far more often.
        icon_ = s_.workspace.icon(path_, true);
        markReady();
        update();
        break;
    }
}

// The old picture stays on screen until the new page is drawn.
void PreviewView::setCurrentPage(int page) {
    if (page < 0 || page >= pages_ || page == page_)
        return;
    setPages(page, pages_);
    requestPicture();
}

void PreviewView::setPages(int page, int count) {
    page_ = page;
    pages_ = count;
    if (onPages)
        onPages();
}

// One drawing at a time: a page turn or resize cancels the one under way. A PDF still opening is
// skipped, as showFile()'s callback asks again once it is open.
void PreviewView::requestPicture() {
    cancelWork(drawing_);
    const double ratio = devicePixelRatioF();
    if (kind_ == Kind::pdf && pdf_ && pdf_->isOpen()) {
        drawing_ = pdf_->render(page_, QSizeF(size()), ratio,
                                [this](const QImage& image) { setPicture(image); });
    } else if (kind_ == Kind::image) {
        // Works on copies of path, page, size and ratio, since the members may change meanwhile.
        drawing_ = s_.decode.run([this, path = path_, page = page_, pixels = pixelsOf(*this),
                                  ratio]() -> SerialQueue::Continuation {
            QImage image = frame(path, page, pixels);
            image.setDevicePixelRatio(ratio);
            return [this, image] { setPicture(image); };
        });
    }
}

void PreviewView::setPicture(const QImage& image) {
    drawing_.reset();
    picture_ = image;
    markReady();
    update();
    if (Trace::enabled())
        Trace::line(qPrintable(QStringLiteral("picture: %1 page %2 of %3")
                                   .arg(displayable(path_.section(u'/', -1)))
                                   .arg(page_ + 1)
                                   .arg(pages_)));
}

void PreviewView::markReady() {
    ready_ = true;
}

void PreviewView::resizeEvent(QResizeEvent*) {
    text_->setGeometry(rect());
    if (kind_ == Kind::pdf || kind_ == Kind::image)
        requestPicture();
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!picture_.isNull()) {
        // In points: 800 by 600 pixels at ratio 2 are 400 by 300. Scaling here only shrinks, as
        // when the view became smaller and the new picture has not come yet.
        QSizeF s = picture_.deviceIndependentSize();
        if (s.width() > width() || s.height() > height())
            s.scale(size(), Qt::KeepAspectRatio);
        const QRectF target((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(),
                            s.height());
        p.drawImage(target, picture_);
        return;
    }
    // Text is painted by its own editor, and the other kinds have nothing to paint until a picture
    // comes.
    if (kind_ != Kind::other)
        return;
    // Leaves 50 for the two lines of text. In a view of 516 by 300 the icon is 128 a side at y 66,
    // the kind name at 205 and the size at 227.
    const int side = std::min({128, width(), std::max(0, height() - 50)});
    const QRect icon((width() - side) / 2, (height() - side) / 2 - 20, side, side);
    icon_.paint(&p, icon);
    QFont f = font();
    f.setPointSizeF(13);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect kindLine(0, icon.bottom() + 12, width(), 20);
    p.drawText(kindLine, Qt::AlignHCenter | Qt::AlignTop, info_.kindName);
    f.setPointSizeF(11);
    f.setWeight(QFont::Normal);
    p.setFont(f);
    p.drawText(kindLine.translated(0, 22), Qt::AlignHCenter | Qt::AlignTop,
               FolderContents::formatSize(info_.size));
}
