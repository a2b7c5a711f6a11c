#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class IndexSnapshot;

// Lists everything inside the roots for the search index: each root, then, for a folder
// root, its whole subtree depth first. Hidden entries (and what they hold), "~$" lock files
// and names with line breaks are left out; packages are listed as one entry and not entered;
// symbolic links are never followed; unreadable folders are passed over; an entry reachable
// from two roots is listed once. The walk stops once `maxItems` entries are listed.
namespace IndexCrawl {
// Absent when `stopped` answered true on the way.
std::shared_ptr<IndexSnapshot> crawl(const QStringList& roots, int maxItems,
                                     const std::function<bool()>& stopped);
} // namespace IndexCrawl
