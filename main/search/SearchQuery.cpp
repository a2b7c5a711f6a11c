#include "search/SearchQuery.h"

#include "platform/NameOrder.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>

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
        if (std::strchr(" -_.(", folded[p - 1]))
            return 1;
    return 2;
}

SearchQuery::Result SearchQuery::run(const IndexSnapshot& list,
                                     const std::vector<std::string>& words, int limit,
                                     const NameOrder& order) {
    const std::string joined = join(words);
    // The longest word is scanned for over the whole arena: it has the fewest false starts.
    const std::string& key = *std::max_element(
        words.begin(), words.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    // Matches by rank and kind: rank 0 folders, rank 0 files, rank 1 folders, ...
    std::array<std::vector<int>, 6> classes;
    const std::string_view arena = list.arena();
    const int count = list.entryCount();
    int entry = 0;
    std::size_t pos = 0;
    while (pos < arena.size() && !key.empty()) {
        const void* hit = memmem(arena.data() + pos, arena.size() - pos, key.data(), key.size());
        if (!hit)
            break;
        const std::size_t at = std::size_t(static_cast<const char*>(hit) - arena.data());
        entry = list.entryAt(at, entry);
        const std::string_view folded = list.folded(entry);
        // Hits in the text kept after a folded name do not count.
        if (at + key.size() <= list.foldedStart(entry) + folded.size() &&
            containsAll(folded, words)) {
            const int r = rank(folded, words, joined);
            classes[std::size_t(r * 2 + (list.isFolder(entry) ? 0 : 1))].push_back(entry);
        }
        pos = entry + 1 < count ? list.foldedStart(entry + 1) : arena.size();
    }

    Result result;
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
