#pragma once

#include <QString>
#include <optional>
#include <vector>

// What a browser column is sorted by. Stored as its raw string.
enum class SortKey { name, kind, lastOpened, added, modified, created, size, tags, relevance };

namespace SortKeys {
// All keys in declaration order.
const std::vector<SortKey>& all();
// Offered in folder columns: all but relevance.
const std::vector<SortKey>& forFolders();
// Offered for search results: relevance, then the folder keys.
const std::vector<SortKey>& forSearch();
QString raw(SortKey key);
std::optional<SortKey> fromRaw(const QString& raw);
// "Date Modified"; shown in the menu and the status line.
QString title(SortKey key);
// The digit typed with Ctrl+Alt+Meta for the key; created and relevance have none.
std::optional<QString> digit(SortKey key);
std::optional<SortKey> fromDigit(const QString& digit);
} // namespace SortKeys
