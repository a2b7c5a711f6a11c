#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <optional>

// A picture from which one or several files are dragged out as a copy (into other programs
// or onto the dock). With two or more files a red badge shows their number.
class FileDragView : public QWidget {
    Q_OBJECT
public:
    explicit FileDragView(QWidget* parent = nullptr);

    const QStringList& paths() const { return paths_; }
    void setPaths(const QStringList& paths);
    // The first path; setting one path replaces them all, absent empties them.
    std::optional<QString> path() const;
    void setPath(const std::optional<QString>& path);
    void setImage(const QImage& image);
    // Drags the files out of `source` as a copy, showing `image`.
    static void drag(QWidget* source, const QStringList& paths, const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QStringList paths_;
    QImage image_;
};
