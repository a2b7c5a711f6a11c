// Feeds arbitrary bytes to the search cache reader and queries the list it gives: the cache
// is a file in the user's cache folder, read at every start. The first line is the query,
// the rest the cache's text.
#include "platform/NameOrder.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"
#include "search/QueryHelper.h"
#include "search/SearchCache.h"
#include "search/SearchQuery.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool holdsAll(std::string_view folded, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) {
        return folded.find(w) != std::string_view::npos;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos)
        return 0;
    const std::shared_ptr<IndexSnapshot> list =
        SearchCache::parse(input.substr(newline + 1), 100000);
    // What was read is written back and read again unchanged.
    const std::string text = SearchCache::text(*list);
    if (SearchCache::parse(text, 100000)->items() != list->items())
        __builtin_trap();
    const std::vector<std::string> words =
        SearchQuery::words(QString::fromUtf8(input.data(), qsizetype(newline)));
    if (words.empty())
        return 0;
    int expected = 0;
    for (int i = 0; i < list->entryCount(); ++i)
        expected += list->isListed(i) && holdsAll(list->folded(i), words);
    static const NameOrder order("en");
    static QueryHelper helper;
    using V = SearchQuery::Vectors;
    for (const V v : {V::sse2, V::avx2, V::avx512}) {
        if (SearchQuery::bestVectors() < v)
            continue;
        const SearchQuery::Result r = SearchQuery::run(*list, words, 20, order, helper, v);
        // Every result holds the query, and the count is that of a plain scan.
        if (r.total != expected || r.items.size() != std::size_t(std::min(expected, 20)))
            __builtin_trap();
        for (const SearchItem& item : r.items) {
            std::string folded;
            NameFolding::foldUtf8(item.name.toStdString(), folded);
            if (!holdsAll(folded, words) || !holdsAll(item.folded.toStdString(), words))
                __builtin_trap();
        }
    }
    return 0;
}
