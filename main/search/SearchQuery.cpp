#include "search/SearchQuery.h"

#include "platform/NameOrder.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <immintrin.h>
#include <thread>

namespace {

std::string join(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& w : words) {
        if (!joined.empty())
            joined += ' ';
        joined += w;
    }
    return joined;
}

bool containsAll(std::string_view folded, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) {
        return folded.find(w) != std::string_view::npos;
    });
}

// Whether the bytes between the first and the last of `needle` are at `at` + 1 on: words
// are short, so a plain loop beats a call.
inline bool sameMiddle(const char* at, std::string_view needle) {
    for (std::size_t j = 1; j + 1 < needle.size(); ++j)
        if (at[j] != needle[j])
            return false;
    return true;
}

// The characters after which a word of a name begins.
inline bool isWordStart(char c) {
    return c == ' ' || c == '-' || c == '_' || c == '.' || c == '(';
}

// Calls `found` with each position of `needle` in `hay`, in order; `found` answers the
// position to go on from (past the entry it matched). With AVX2, 32 positions at a time are
// checked for the needle's first and last bytes, and only those that have both are compared.
template <class Found>
__attribute__((target("avx2"))) std::size_t scanWide(std::string_view hay, std::string_view needle,
                                                     Found& found) {
    const std::size_t k = needle.size();
    const __m256i first = _mm256_set1_epi8(needle.front());
    const __m256i last = _mm256_set1_epi8(needle.back());
    std::size_t i = 0;
    while (i + k + 31 <= hay.size()) {
        const auto* p = reinterpret_cast<const __m256i*>(hay.data() + i);
        const auto* q = reinterpret_cast<const __m256i*>(hay.data() + i + k - 1);
        std::uint32_t mask = std::uint32_t(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(p), first),
                                                  _mm256_cmpeq_epi8(_mm256_loadu_si256(q), last))));
        std::size_t advance = 32;
        while (mask) {
            const std::size_t pos = i + std::size_t(__builtin_ctz(mask));
            mask &= mask - 1;
            if (!sameMiddle(hay.data() + pos, needle))
                continue;
            const std::size_t next = found(pos);
            if (next >= i + 32) {
                advance = next - i;
                break;
            }
            mask &= ~std::uint32_t(0) << (next - i);
        }
        i += advance;
    }
    return i;
}

template <class Found> void scan(std::string_view hay, std::string_view needle, Found found) {
    std::size_t i = __builtin_cpu_supports("avx2") ? scanWide(hay, needle, found) : 0;
    while (i < hay.size()) {
        const void* hit = memmem(hay.data() + i, hay.size() - i, needle.data(), needle.size());
        if (!hit)
            return;
        i = found(std::size_t(static_cast<const char*>(hit) - hay.data()));
    }
}

} // namespace

std::vector<std::string> SearchQuery::words(const QString& query) {
    std::vector<std::string> words;
    const QString folded = NameFolding::fold(query);
    for (const QString& piece : folded.split(u' ', Qt::SkipEmptyParts))
        words.push_back(piece.toStdString());
    return words;
}

int SearchQuery::rank(std::string_view folded, const std::vector<std::string>& words,
                      std::string_view joined) {
    if (folded.starts_with(joined))
        return 0;
    const std::string& first = words.front();
    for (std::size_t p = folded.find(first, 1); p != std::string_view::npos;
         p = folded.find(first, p + 1))
        if (isWordStart(folded[p - 1]))
            return 1;
    return 2;
}

namespace {

// Matches by rank and kind: rank 0 folders, rank 0 files, rank 1 folders, ...
using Classes = std::array<std::vector<int>, 6>;

// The matches among entries [first, end), in order.
Classes collect(const IndexSnapshot& list, const std::vector<std::string>& words,
                std::string_view joined, std::string_view key, int first, int end) {
    Classes classes;
    const std::string_view arena = list.arena();
    const std::size_t base = list.foldedStart(first);
    const std::size_t stop = end < list.entryCount() ? list.foldedStart(end) : arena.size();
    int entry = first;
    scan(arena.substr(base, stop - base), key, [&](std::size_t hit) {
        const std::size_t at = base + hit;
        entry = list.entryAt(at, entry);
        const std::string_view folded = list.folded(entry);
        if (words.size() == 1 || containsAll(folded, words)) {
            // With one word, the hit is its first place in the name: at the start it ranks
            // 0, after a separator 1, and only otherwise is the rest of the name looked at.
            const std::size_t in = at - list.foldedStart(entry);
            const int r = words.size() == 1 && (in == 0 || isWordStart(folded[in - 1]))
                              ? (in == 0 ? 0 : 1)
                              : SearchQuery::rank(folded, words, joined);
            classes[std::size_t(r * 2 + (list.isFolder(entry) ? 0 : 1))].push_back(entry);
        }
        return (entry + 1 < end ? list.foldedStart(entry + 1) : stop) - base;
    });
    return classes;
}

// Lists smaller than this are scanned on the calling thread alone.
constexpr int splitFrom = 65536;

} // namespace

SearchQuery::Result SearchQuery::run(const IndexSnapshot& list,
                                     const std::vector<std::string>& words, int limit,
                                     const NameOrder& order) {
    Result result;
    // The arena's entries end with a NUL, which no name holds.
    if (list.entryCount() == 0 || std::any_of(words.begin(), words.end(), [](const std::string& w) {
            return w.find('\0') != std::string::npos;
        }))
        return result;
    const std::string joined = join(words);
    // The longest word is scanned for over the whole arena: it has the fewest false starts.
    const std::string& key = *std::max_element(
        words.begin(), words.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    // A large list is scanned in two halves at once, one on a helper thread; the second
    // half's matches follow the first's, so crawl order holds.
    const int count = list.entryCount();
    const int half = count >= splitFrom ? count / 2 : count;
    Classes later;
    std::thread helper;
    if (half < count)
        helper = std::thread([&] { later = collect(list, words, joined, key, half, count); });
    Classes classes = collect(list, words, joined, key, 0, half);
    if (helper.joinable()) {
        helper.join();
        for (std::size_t i = 0; i < classes.size(); ++i)
            classes[i].insert(classes[i].end(), later[i].begin(), later[i].end());
    }

    for (const auto& c : classes)
        result.total += int(c.size());
    // Names are compared only within the classes that reach the top.
    const auto less = [&](int a, int b) {
        const int c = order.compareUtf8(list.name(a), list.name(b));
        return c != 0 ? c < 0 : a < b;
    };
    std::size_t room = std::size_t(std::max(limit, 0));
    for (auto& c : classes) {
        if (room == 0)
            break;
        const std::size_t take = std::min(room, c.size());
        std::partial_sort(c.begin(), c.begin() + std::ptrdiff_t(take), c.end(), less);
        for (std::size_t i = 0; i < take; ++i)
            result.items.push_back(list.item(c[i]));
        room -= take;
    }
    return result;
}
