/*
 * Logs each request for a menu and hands back a real QMenu. The two `menu` overloads give
 * ownership to the caller, while the menu from `shareMenu` is empty and belongs to `parent`.
 */
#include "FakeFileActions.h"

#include <QMenu>

std::unique_ptr<QMenu> FakeFileActions::menu(const QString& path, bool, bool kept, QWidget*) {
    calls << "menu " + path + (kept ? " kept" : "");
    auto m = std::make_unique<QMenu>();
    m->addAction(path);
    return m;
}

std::unique_ptr<QMenu> FakeFileActions::menu(const QStringList& paths, const QSet<QString>&,
                                             const QString& current, QWidget*) {
    // Paths a and b with b current give "menu a,b at b".
    calls << "menu " + paths.join(u',') + " at " + current;
    auto m = std::make_unique<QMenu>();
    m->addAction(paths.join(u','));
    return m;
}

QMenu* FakeFileActions::shareMenu(const QStringList& paths, QWidget* parent) {
    calls << "shareMenu " + paths.join(u',');
    return new QMenu(parent);
}
