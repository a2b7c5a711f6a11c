#pragma once

#include "browser/BrowserRow.h"
#include "search/SearchItem.h"

#include <QStringList>
#include <vector>

// What the search column shows for a result set: one row per item with the place it lives
// in, and the status line.
namespace SearchResults {

// Where the item at `path` lives: relative to the deepest kept path holding it, as that
// path's name and the folders below it joined with " › " ("Projects › Web › site"); outside
// every kept path, its folder with `home` written as "~".
QString location(const QString& path, const QStringList& kept, const QString& home);
// The items in the order given, each with its location as the detail line.
std::vector<BrowserRow> rows(const std::vector<SearchItem>& items, const QStringList& kept,
                             const QString& home);
// The status line for `shown` rows of `total` matches, while the index is `building` and
// already has items (`hasItems`) or not.
QString status(bool building, bool hasItems, int shown, int total);

} // namespace SearchResults
