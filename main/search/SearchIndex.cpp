#include "search/SearchIndex.h"

#include "platform/Clock.h"
#include "platform/NameOrder.h"
#include "platform/SerialQueue.h"
#include "platform/Trace.h"
#include "search/IndexCrawl.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"
#include "search/QueryHelper.h"
#include "search/SearchCache.h"
#include "search/SearchQuery.h"

SearchIndex::SearchIndex(Clock& clock, Queues queues, QString cacheFile, int maxItems)
    : clock_(clock), queues_(queues), cacheFile_(std::move(cacheFile)), maxItems_(maxItems),
      list_(std::make_shared<const IndexSnapshot>()),
      order_(std::make_shared<std::optional<NameOrder>>()),
      helper_(std::make_shared<QueryHelper>()) {
    load_ = queues_.index.run(
        [this, file = cacheFile_, max = maxItems_]() -> SerialQueue::Continuation {
            const SearchCache::Loaded loaded = SearchCache::load(file, max);
            if (!loaded.list || loaded.list->count() == 0)
                return {};
            return [this, loaded] {
                load_.reset();
                // A build that finished first wins.
                if (list_->count() == 0) {
                    inFile_ = loaded.list;
                    replace(loaded.list, loaded.modified);
                }
            };
        });
}

SearchIndex::~SearchIndex() {
    for (WorkRef* work : {&load_, &build_, &write_, &search_})
        cancelWork(*work);
}

void SearchIndex::replace(std::shared_ptr<const IndexSnapshot> list, std::optional<QDateTime> at) {
    list_ = std::move(list);
    builtAt_ = std::move(at);
    if (onChange)
        onChange();
}

void SearchIndex::rebuild(const QStringList& roots) {
    cancelWork(build_);
    building_ = true;
    build_ = queues_.index.run(
        [this, roots, max = maxItems_, previous = list_](
            const SerialQueue::Stopped& stopped) mutable -> SerialQueue::Continuation {
            std::shared_ptr<const IndexSnapshot> list = IndexCrawl::crawl(roots, max, stopped);
            if (!list)
                return {};
            // Most starts find what the cache held: the list in use stays and the new copy
            // goes at once, so two lists are held only while the crawl runs.
            const bool unchanged = previous->count() > 0 && *previous == *list;
            if (unchanged)
                list = previous;
            previous.reset();
            return [this, list, unchanged] {
                build_.reset();
                building_ = false;
                crawled_ = true;
                // Queued before what the new list sets off on the idle queue (tag discovery),
                // so that the next start finds it.
                save(list, unchanged && inFile_.lock() == list);
                // Queries get the new list at once, not after the write.
                replace(list, clock_.wallNow());
            };
        });
}

void SearchIndex::save(std::shared_ptr<const IndexSnapshot> list, bool unchanged) {
    cancelWork(write_);
    write_ =
        queues_.idle.run([this, list = std::move(list), unchanged, file = cacheFile_](
                             const SerialQueue::Stopped& stopped) -> SerialQueue::Continuation {
            // A list that cannot be cached is still used: a failed write is not reported.
            const bool saved =
                (unchanged && SearchCache::touch(file)) || SearchCache::write(file, *list, stopped);
            return [this, saved, unchanged, written = std::weak_ptr(list)] {
                write_.reset();
                if (saved)
                    inFile_ = written;
                if (Trace::enabled())
                    Trace::line(!saved      ? "index: cache not written"
                                : unchanged ? "index: cache unchanged"
                                            : "index: cache written");
            };
        });
}

void SearchIndex::search(const QString& query, int limit, Done done) {
    std::vector<std::string> words = SearchQuery::words(query);
    if (words.empty()) {
        done({}, 0);
        return;
    }
    // An older query still waiting is not matched, and its answer is not delivered.
    cancelWork(search_);
    search_ = queues_.search.run([this, words = std::move(words), limit, list = list_,
                                  order = order_, helper = helper_,
                                  done = std::move(done)]() -> SerialQueue::Continuation {
        if (!*order)
            order->emplace();
        SearchQuery::Result result = SearchQuery::run(*list, words, limit, **order, *helper);
        return [this, done, result = std::move(result)] {
            search_.reset();
            done(result.items, result.total);
        };
    });
}

bool SearchIndex::isStale() const {
    if (!builtAt_)
        return true;
    const qint64 age = builtAt_->msecsTo(clock_.wallNow());
    return age < 0 || age > qint64(staleAfter * 1000);
}
int SearchIndex::count() const {
    return list_->count();
}

std::vector<SearchIndex::Item> SearchIndex::items() const {
    return list_->items();
}

QString SearchIndex::fold(const QString& text) {
    return NameFolding::fold(text);
}
