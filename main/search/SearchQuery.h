#pragma once

#include "search/SearchItem.h"

#include <string>
#include <string_view>
#include <vector>

class IndexSnapshot;
class NameOrder;
class QueryHelper;

// Matching and ranking a query against the index's list. An entry matches when its folded
// name contains every word of the folded query; it ranks 0 when the name begins with the
// whole query, 1 when the first word starts a word of the name (after a space, "-", "_",
// "." or "("), else 2. Matches are ordered by rank, folders first, then by name as people
// sort names, then in crawl order; only the first `limit` are put in order and returned.
namespace SearchQuery {

struct Result {
    std::vector<SearchItem> items;
    int total = 0;
};

// The folded query split at spaces, empty pieces dropped.
std::vector<std::string> words(const QString& query);
int rank(std::string_view folded, const std::vector<std::string>& words, std::string_view joined);
// The vector instructions the list is scanned with; every kind gives the same answers.
enum class Vectors { sse2, avx2, avx512 };
// The fastest kind this processor has.
Vectors bestVectors();
// `words` must not be empty. Part of the work of a large list runs on `helper`.
Result run(const IndexSnapshot& list, const std::vector<std::string>& words, int limit,
           const NameOrder& order, QueryHelper& helper, Vectors vectors = bestVectors());

} // namespace SearchQuery
