#pragma once

#include "platform/Work.h"
#include "search/SearchItem.h"

#include <QDateTime>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class IndexSnapshot;
class NameOrder;
class QueryHelper;
class SerialQueue;

// Everything inside the kept folders, by name, for the dock's search field. The list is
// crawled on the index queue and answers queries as soon as the crawl ends; then it is kept
// in a cache file, written on the idle queue, so that search works at once after the next
// start. Queries are matched on the search queue against a shared, unchanging snapshot of
// the list. Everything else happens on the main thread. Newer work supersedes older work of
// its kind: a rebuild stops the crawl under way and the write of an older list, a query
// drops the one before.
class SearchIndex {
public:
    using Item = SearchItem;
    using Done = std::function<void(const std::vector<Item>& items, int total)>;
    static constexpr int defaultLimit = 300;
    static constexpr int defaultMaxItems = 500000;
    // Seconds after a build when the list counts as stale.
    static constexpr double staleAfter = 300;

    struct Queues {
        SerialQueue& index;
        SerialQueue& search;
        // Work nobody waits for: the cache file's writes.
        SerialQueue& idle;
    };
    // Starts loading `cacheFile` on the index queue.
    SearchIndex(Clock& clock, Queues queues, QString cacheFile, int maxItems = defaultMaxItems);
    ~SearchIndex();
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    // Crawls the roots (kept folders and files, then group items) in the background,
    // replaces the list, then writes the cache (or only dates it when the list came out the
    // same). A request while a build runs stops that build (its list would be out of date at
    // once) and builds with the latest roots instead.
    void rebuild(const QStringList& roots);
    // Calls `done` on the main thread with the first `limit` matches in order and their
    // total, unless another search started meanwhile. A query without words answers at
    // once with nothing.
    void search(const QString& query, int limit, Done done);

    bool isBuilding() const { return building_; }
    // A crawl of this run replaced the list (not only the cache file's).
    bool hasCrawled() const { return crawled_; }
    // No list yet, or the last one is more than staleAfter seconds old (or dated in the
    // future: the time of day was set back since).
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
    void replace(std::shared_ptr<const IndexSnapshot> list, std::optional<QDateTime> at);
    // `unchanged`: the file holds the list already.
    void save(std::shared_ptr<const IndexSnapshot> list, bool unchanged);

    Clock& clock_;
    Queues queues_;
    const QString cacheFile_;
    const int maxItems_;
    std::shared_ptr<const IndexSnapshot> list_;
    // The list the cache file holds, when known: a list found unchanged is only dated then.
    std::weak_ptr<const IndexSnapshot> inFile_;
    std::optional<QDateTime> builtAt_;
    bool building_ = false;
    bool crawled_ = false;
    // Used on the search queue only. The collator is made there with the first query: its
    // tables are 2 MB of ICU's pages that a dock nobody searches with never needs.
    std::shared_ptr<std::optional<NameOrder>> order_;
    std::shared_ptr<QueryHelper> helper_;
    // The work under way on the queues; cancelled when superseded and when the index goes,
    // so that no continuation reaches an index that is gone.
    WorkRef load_;
    WorkRef build_;
    WorkRef write_;
    WorkRef search_;
};
