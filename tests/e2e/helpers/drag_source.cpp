// A drag source for the end-to-end tests: a small window that starts a real drag of the
// URLs given on the command line when the pointer presses on it, so xdotool can drag files
// from another client, as a file manager would. Each --data adds a MIME type with the given
// bytes to what the drag offers, as any program may.
//
//   drag_source [--rect X,Y,W,H] [--data TYPE=BYTES]... [PATH_OR_URL...]
//
// Prints "shown" once it has drawn itself, "started" when a drag begins and
// "finished <action>" when it ends.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <utility>

namespace {

class DragSource : public QWidget {
public:
    DragSource(QList<QUrl> urls, QList<std::pair<QString, QByteArray>> extra)
        : urls_(std::move(urls)), extra_(std::move(extra)) {
        setWindowTitle(QStringLiteral("Tenvo Drag Source"));
        setStyleSheet(QStringLiteral("background: #3a7;"));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!std::exchange(shown_, true)) {
            std::printf("shown\n");
            std::fflush(stdout);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        if (!urls_.isEmpty())
            data->setUrls(urls_);
        for (const auto& [type, bytes] : extra_)
            data->setData(type, bytes);
        drag->setMimeData(data);
        std::printf("started\n");
        std::fflush(stdout);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
        std::printf("finished %d\n", int(action));
        std::fflush(stdout);
    }

private:
    QList<QUrl> urls_;
    QList<std::pair<QString, QByteArray>> extra_;
    bool shown_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QRect geometry(100, 100, 160, 160);
    if (args.size() >= 2 && args.first() == QLatin1String("--rect")) {
        const QStringList parts = args.at(1).split(QLatin1Char(','));
        if (parts.size() == 4)
            geometry =
                QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
        args = args.mid(2);
    }
    QList<std::pair<QString, QByteArray>> extra;
    while (args.size() >= 2 && args.first() == QLatin1String("--data")) {
        const QString item = args.at(1);
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        extra.append({item.left(equals), item.mid(equals + 1).toUtf8()});
        args = args.mid(2);
    }
    QList<QUrl> urls;
    for (const QString& arg : args)
        urls.append(arg.contains(QLatin1String("://")) ? QUrl(arg) : QUrl::fromLocalFile(arg));

    DragSource window(urls, extra);
    window.setGeometry(geometry);
    window.show();
    return app.exec();
}
