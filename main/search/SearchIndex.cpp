#include "search/SearchIndex.h"

#include "platform/Clock.h"
#include "platform/NameOrder.h"
#include "platform/SerialQueue.h"
#include "search/IndexCrawl.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"
#include "search/QueryHelper.h"
#include "search/SearchCache.h"
#include "search/SearchQuery.h"

SearchIndex::SearchIndex(Clock& clock, SerialQueue& indexQueue, SerialQueue& searchQueue,
                         QString cacheFile, int maxItems)
    : clock_(clock), indexQueue_(indexQueue), searchQueue_(searchQueue),
      cacheFile_(std::move(cacheFile)), maxItems_(maxItems),
      list_(std::make_shared<const IndexSnapshot>()), order_(std::make_shared<NameOrder>()),
      helper_(std::make_shared<QueryHelper>()) {
    load_ =
        indexQueue_.run([this, file = cacheFile_, max = maxItems_]() -> SerialQueue::Continuation {
            const SearchCache::Loaded loaded = SearchCache::load(file, max);
            if (!loaded.list || loaded.list->count() == 0)
                return {};
            return [this, loaded] {
                load_.reset();
                // A build that finished first wins.
                if (list_->count() == 0)
                    replace(loaded.list, loaded.modified);
            };
        });
}

SearchIndex::~SearchIndex() {
    for (WorkRef* work : {&load_, &build_, &search_})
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
    build_ = indexQueue_.run([this, roots, file = cacheFile_, max = maxItems_](
                                 const SerialQueue::Stopped& stopped) -> SerialQueue::Continuation {
        std::shared_ptr<const IndexSnapshot> list = IndexCrawl::crawl(roots, max, stopped);
        if (!list)
            return {};
        // A list that cannot be cached is still used.
        SearchCache::write(file, *list);
        return [this, list] {
            build_.reset();
            building_ = false;
            replace(list, clock_.wallNow());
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
    search_ =
        searchQueue_.run([this, words = std::move(words), limit, list = list_, order = order_,
                          helper = helper_, done = std::move(done)]() -> SerialQueue::Continuation {
            SearchQuery::Result result = SearchQuery::run(*list, words, limit, *order, *helper);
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
