#include "search/SearchIndex.h"

#include "platform/Clock.h"
#include "platform/NameOrder.h"
#include "platform/SerialQueue.h"
#include "search/IndexCrawl.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"
#include "search/SearchCache.h"
#include "search/SearchQuery.h"

#include <algorithm>

SearchIndex::SearchIndex(Clock& clock, SerialQueue& indexQueue, SerialQueue& searchQueue,
                         QString cacheFile, int maxItems)
    : clock_(clock), indexQueue_(indexQueue), searchQueue_(searchQueue),
      cacheFile_(std::move(cacheFile)), maxItems_(maxItems),
      list_(std::make_shared<const IndexSnapshot>()), order_(std::make_shared<NameOrder>()) {
    std::weak_ptr<int> alive = alive_;
    indexQueue_.run(
        [this, alive, file = cacheFile_, max = maxItems_]() -> SerialQueue::Continuation {
            const SearchCache::Loaded loaded = SearchCache::load(file, max);
            if (!loaded.list || loaded.list->count() == 0)
                return {};
            return [this, alive, loaded] {
                // A build that finished first wins.
                if (!alive.lock() || list_->count() != 0)
                    return;
                const double age =
                    loaded.modified
                        ? std::max<double>(0, loaded.modified->secsTo(QDateTime::currentDateTime()))
                        : 0;
                replace(loaded.list, loaded.modified, age);
            };
        });
}

SearchIndex::~SearchIndex() = default;

void SearchIndex::replace(std::shared_ptr<const IndexSnapshot> list, std::optional<QDateTime> at,
                          double age) {
    list_ = std::move(list);
    builtAt_ = at;
    if (at)
        builtAtTime_ = clock_.now() - age;
    else
        builtAtTime_.reset();
    if (onChange)
        onChange();
}

void SearchIndex::rebuild(const QStringList& roots) {
    if (building_) {
        again_ = roots;
        return;
    }
    building_ = true;
    std::weak_ptr<int> alive = alive_;
    indexQueue_.run(
        [this, alive, roots, file = cacheFile_, max = maxItems_]() -> SerialQueue::Continuation {
            std::shared_ptr<const IndexSnapshot> list =
                IndexCrawl::crawl(roots, max, [&alive] { return alive.expired(); });
            if (!list)
                return {};
            // A list that cannot be cached is still used.
            SearchCache::write(file, *list);
            return [this, alive, list] {
                if (!alive.lock())
                    return;
                building_ = false;
                replace(list, QDateTime::currentDateTime(), 0);
                if (again_) {
                    const QStringList next = *again_;
                    again_.reset();
                    rebuild(next);
                }
            };
        });
}

void SearchIndex::search(const QString& query, int limit, Done done) {
    std::vector<std::string> words = SearchQuery::words(query);
    if (words.empty()) {
        done({}, 0);
        return;
    }
    const long g = ++generation_;
    latest_->store(g);
    std::weak_ptr<int> alive = alive_;
    searchQueue_.run([this, alive, g, latest = latest_, words = std::move(words), limit,
                      list = list_, order = order_,
                      done = std::move(done)]() -> SerialQueue::Continuation {
        if (latest->load() != g)
            return {};
        SearchQuery::Result result = SearchQuery::run(*list, words, limit, *order);
        return [this, alive, g, done, result = std::move(result)] {
            if (alive.lock() && generation_ == g)
                done(result.items, result.total);
        };
    });
}

bool SearchIndex::isStale() const {
    return !builtAtTime_ || clock_.now() - *builtAtTime_ > staleAfter;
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
