/*
 * Paints one picture and lets the files behind it be dragged out as local file URLs. The path list
 * decides whether the number badge is drawn and whether a drag can start; the image only supplies
 * what is shown. The drag itself is a static function that uses no state of the widget, so grid
 * cells start theirs through it too.
 */
#include "preview/FileDragView.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QUrl>

FileDragView::FileDragView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::OpenHandCursor);
}

void FileDragView::setPaths(const QStringList& paths) {
    paths_ = paths;
    update();
}

std::optional<QString> FileDragView::path() const {
    if (paths_.isEmpty())
        return std::nullopt;
    return paths_.first();
}

void FileDragView::setPath(const std::optional<QString>& path) {
    setPaths(path ? QStringList{*path} : QStringList());
}

void FileDragView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void FileDragView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is stretched to fill the widget, whatever its proportions.
    if (!image_.isNull())
        p.drawImage(rect(), image_);
    if (paths_.size() < 2)
        return;
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    const QString count = QString::number(paths_.size());
    const QSizeF s = p.fontMetrics().size(Qt::TextSingleLine, count);
    // Over the bottom-right corner, 15 tall.
    const QRectF badge(width() - s.width() - 8, height() - 15, s.width() + 8, 15);
    QPainterPath plate;
    plate.addRoundedRect(badge, 7.5, 7.5);
    p.fillPath(plate, QColor(255, 59, 48));
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, count);
}

void FileDragView::mouseMoveEvent(QMouseEvent* event) {
    if (paths_.isEmpty() || !(event->buttons() & Qt::LeftButton))
        return;
    // Here the proportions are kept: a 400 x 200 image in a 100 x 100 view is dragged as 100 x 50.
    drag(this, paths_, image_.scaled(size(), Qt::KeepAspectRatio));
}

void FileDragView::drag(QWidget* source, const QStringList& paths, const QImage& image) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    // The drag takes ownership of the MIME data and Qt deletes the drag object afterwards, so
    // neither is freed here.
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    if (!image.isNull())
        drag->setPixmap(QPixmap::fromImage(image));
    // Receivers copy or link the files, never move them away.
    drag->exec(Qt::CopyAction);
}
