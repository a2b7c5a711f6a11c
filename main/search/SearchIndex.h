#pragma once

#include "search/SearchItem.h"

#include <QDateTime>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class IndexSnapshot;
class NameOrder;
class SerialQueue;

// Everything inside the kept folders, by name, for the dock's search field. The list is
// crawled on the index queue and kept in a cache file so that search works at once after
// the next start; queries are matched on the search queue against a shared, unchanging
// snapshot of the list. Everything else happens on the main thread, and results that
// arrive after a newer query started are dropped.
class SearchIndex {
public:
    using Item = SearchItem;
    using Done = std::function<void(const std::vector<Item>& items, int total)>;
    static constexpr int defaultLimit = 300;
    static constexpr int defaultMaxItems = 500000;
    // Seconds after a build when the list counts as stale.
    static constexpr double staleAfter = 300;

    // Starts loading `cacheFile` on the index queue.
    SearchIndex(Clock& clock, SerialQueue& indexQueue, SerialQueue& searchQueue, QString cacheFile,
                int maxItems = defaultMaxItems);
    ~SearchIndex();
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    // Crawls the roots (kept folders and files, then group items) in the background,
    // writes the cache and replaces the list. A request while a build runs waits for it;
    // several such requests make one more build, with the latest roots.
    void rebuild(const QStringList& roots);
    // Calls `done` on the main thread with the first `limit` matches in order and their
    // total, unless another search started meanwhile. A query without words answers at
    // once with nothing.
    void search(const QString& query, int limit, Done done);

    bool isBuilding() const { return building_; }
    // No list yet, or the last one is more than staleAfter seconds old.
    bool isStale() const;
    // When the list was built, or when the cache file it came from was written.
    std::optional<QDateTime> builtAt() const { return builtAt_; }
    int count() const;
    // The listed items in crawl order; builds every path, so meant for small lists.
    std::vector<Item> items() const;
    std::shared_ptr<const IndexSnapshot> snapshot() const { return list_; }
    static QString fold(const QString& text);

    // Called on the main thread whenever the list was replaced.
    std::function<void()> onChange;

private:
    void replace(std::shared_ptr<const IndexSnapshot> list, std::optional<QDateTime> at,
                 double age);

    Clock& clock_;
    SerialQueue& indexQueue_;
    SerialQueue& searchQueue_;
    const QString cacheFile_;
    const int maxItems_;
    std::shared_ptr<const IndexSnapshot> list_;
    std::optional<QDateTime> builtAt_;
    // builtAt on the clock's scale, for staleness.
    std::optional<double> builtAtTime_;
    bool building_ = false;
    std::optional<QStringList> again_;
    long generation_ = 0;
    // The newest generation, read by the search queue to skip queries already overtaken.
    std::shared_ptr<std::atomic<long>> latest_ = std::make_shared<std::atomic<long>>(0);
    // Used on the search queue only.
    std::shared_ptr<const NameOrder> order_;
    // Work on the queues holds this weakly; results arriving after the index is gone are
    // dropped, and a crawl under way stops.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};
