/*
 * Opens paths through the desktop's URL handler and builds a small menu whose entries act on a
 * list of paths. The single-path menu wraps its path in a list, so both forms share one builder.
 * The entries call back into this object, which must outlive the menu.
 */
#include "browser/BasicFileActions.h"

#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

BasicFileActions::BasicFileActions(std::function<void(const QStringList&)> quickLook)
    : quickLook_(std::move(quickLook)) {}

void BasicFileActions::open(const QString& path) {
    // Hands the file to xdg-open in its own process; nothing waits for it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::unique_ptr<QMenu> BasicFileActions::menu(const QString& path, bool, bool, QWidget*) {
    return menu(QStringList{path}, {}, nullptr);
}

std::unique_ptr<QMenu> BasicFileActions::menu(const QStringList& paths, const QSet<QString>&,
                                              QWidget*) {
    auto m = std::make_unique<QMenu>();
    // The entries hold their own copy of the paths, since they run after this call has returned.
    m->addAction(paths.size() == 1 ? QStringLiteral("Open") : QStringLiteral("Open All"),
                 [this, paths] {
                     for (const QString& p : paths)
                         open(p);
                 });
    m->addAction(QStringLiteral("Quick Look (full screen)"), [this, paths] { quickLook_(paths); });
    return m;
}
