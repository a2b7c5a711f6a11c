#pragma once

#include "platform/Work.h"

#include <QIcon>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class PdfDocument;
class PdfModule;
class QPlainTextEdit;
class SerialQueue;
class Workspace;

// The live preview of one file, with pages where the file has them: a PDF's pages, an
// image's frames (GIF, TIFF), a text file's first 256 KB, or else the large icon with the
// kind and size. Reading, decoding and rendering run on the queues, each picture made at the
// view's size and device pixel ratio; the view only draws what comes back.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // For opening and drawing PDFs, one at a time.
        SerialQueue& pdf;
        const PdfModule& pdfModule;
        // For sniffing, decoding and reading other files.
        SerialQueue& decode;
        Workspace& workspace;
    };
    // The most of a text file that is read.
    static constexpr qint64 textLimit = 256 * 1024;

    PreviewView(Services services, QWidget* parent = nullptr);
    ~PreviewView() override;

    // Shows the file; an empty path shows nothing.
    void showFile(const QString& path);
    const QString& file() const { return path_; }
    // 0 until known; 1 for a file without pages.
    int pageCount() const { return pages_; }
    int currentPage() const { return page_; }
    // Goes to page `page` (from 0) when there is such a page.
    void setCurrentPage(int page);
    // True once the file's first picture, text or icon is shown.
    bool isReady() const { return ready_; }
    // What the file is shown as; none until known.
    enum class Kind { none, pdf, image, text, other };
    Kind kind() const { return kind_; }

    // The page count or the current page changed.
    std::function<void()> onPages;

    // What the decode queue found out about a file.
    struct Probe {
        Kind kind = Kind::none;
        int frames = 0;
        QString text;
        QString kindName;
        qint64 size = 0;
    };
    // For any thread.
    static Probe probe(const QString& path);
    static QImage frame(const QString& path, int index, QSize pixels);
    static QString readText(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void probed(const Probe& probe);
    void requestPicture();
    void setPicture(const QImage& image);
    void markReady();
    void setPages(int page, int count);

    Services s_;
    std::unique_ptr<PdfDocument> pdf_;
    QPlainTextEdit* text_ = nullptr;
    QString path_;
    Kind kind_ = Kind::none;
    QIcon icon_;
    Probe info_;
    QImage picture_;
    int pages_ = 0;
    int page_ = 0;
    bool ready_ = false;
    WorkRef probing_;
    WorkRef drawing_;
};
