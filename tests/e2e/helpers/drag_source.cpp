// A drag source for the end-to-end tests: a small window that starts a real drag of the
// URLs given on the command line when the pointer presses on it, so xdotool can drag files
// from another client, as a file manager would.
//
//   drag_source [--rect X,Y,W,H] PATH_OR_URL...
//
// Prints "started" when a drag begins and "finished <action>" when it ends.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {
        setWindowTitle(QStringLiteral("Tenvo Drag Source"));
        setStyleSheet(QStringLiteral("background: #3a7;"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(urls_);
        drag->setMimeData(data);
        std::printf("started\n");
        std::fflush(stdout);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
        std::printf("finished %d\n", int(action));
        std::fflush(stdout);
    }

private:
    QList<QUrl> urls_;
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
    QList<QUrl> urls;
    for (const QString& arg : args)
        urls.append(arg.contains(QLatin1String("://")) ? QUrl(arg) : QUrl::fromLocalFile(arg));

    DragSource window(urls);
    window.setGeometry(geometry);
    window.show();
    return app.exec();
}
