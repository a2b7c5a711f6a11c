#pragma once

#include "model/Tag.h"
#include "platform/Work.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

// One file in the preview grid: its thumbnail (the icon until one arrives), its tag dots and
// name. A click picks it, a double click opens it, a drag carries the file out.
class GridCell : public QWidget {
    Q_OBJECT
public:
    GridCell(const QString& path, const QImage& icon, QList<Tag> tags, QWidget* parent);
    ~GridCell() override;

    const QString& path() const { return path_; }
    const QImage& image() const { return image_; }
    void setImage(const QImage& image);
    // The thumbnail request under way; cancelled when the cell goes.
    void setRequest(WorkRef request);
    void cancelRequest();
    // A click: assistive technology's action on the cell.
    Q_INVOKABLE void press();

    std::function<void(const QString&)> onPick;
    std::function<void(const QString&)> onOpen;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const QString path_;
    const QList<Tag> tags_;
    QImage image_;
    WorkRef request_;
    bool hovering_ = false;
    // Where a click in progress went down.
    std::optional<QPoint> down_;
};
