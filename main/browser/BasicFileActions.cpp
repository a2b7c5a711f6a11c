#include "browser/BasicFileActions.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

void BasicFileActions::open(const QString& path) {
    // Hands the file to xdg-open in its own process; nothing waits for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void BasicFileActions::reveal(const QString& path) {
    open(QFileInfo(path).absolutePath());
}

std::unique_ptr<QMenu> BasicFileActions::menu(const QString& path, bool, bool, QWidget*) {
    return menu(QStringList{path}, {}, nullptr);
}

std::unique_ptr<QMenu> BasicFileActions::menu(const QStringList& paths, const QSet<QString>&,
                                              QWidget*) {
    auto m = std::make_unique<QMenu>();
    m->addAction(paths.size() == 1 ? QStringLiteral("Open") : QStringLiteral("Open All"),
                 [this, paths] {
                     for (const QString& p : paths)
                         open(p);
                 });
    return m;
}
