/*
 * Builds the sort menu for a browser column: a disabled heading, one checkable item per key and,
 * after a separator, the folders switch. The caller owns the menu and hears of choices through the
 * two callbacks.
 */
#include "browser/SortMenu.h"

#include <QMenu>

namespace SortMenu {

std::unique_ptr<QMenu> make(const std::vector<SortKey>& keys, SortKey current, bool foldersOnTop,
                            std::function<void(SortKey)> choose,
                            std::function<void()> toggleFolders) {
    auto menu = std::make_unique<QMenu>(QStringLiteral("Sort By"));
    menu->addAction(QStringLiteral("Sort By"))->setEnabled(false);
    for (SortKey key : keys) {
        // The lambda copies choose and key, since the menu outlives this call.
        QAction* item = menu->addAction(SortKeys::title(key), [choose, key] { choose(key); });
        item->setCheckable(true);
        item->setChecked(key == current);
        if (const auto digit = SortKeys::digit(key))
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Meta+") + *digit));
    }
    menu->addSeparator();
    QAction* folders = menu->addAction(QStringLiteral("Keep Folders on Top"), toggleFolders);
    folders->setCheckable(true);
    folders->setChecked(foldersOnTop);
    return menu;
}

} // namespace SortMenu
