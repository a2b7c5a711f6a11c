#pragma once

#include "browser/SortKey.h"

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace SortMenu {
// "Sort By": the keys with the current one checked and their Ctrl+Alt+Meta digits, then
// "Keep Folders on Top".
std::unique_ptr<QMenu> make(const std::vector<SortKey>& keys, SortKey current, bool foldersOnTop,
                            std::function<void(SortKey)> choose,
                            std::function<void()> toggleFolders);
} // namespace SortMenu
