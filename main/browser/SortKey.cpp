/*
 * Describes the sort keys in one table, indexed by the enum's value, and derives the rest from it:
 * stored names, titles, digits and the look-ups back from them. The lists for folders and for
 * search are both built from all().
 */
#include "browser/SortKey.h"

#include <array>

namespace {

struct KeyInfo {
    const char* raw;
    const char* title;
    // Null for a key that has no digit.
    const char* digit;
};

// In declaration order.
constexpr std::array<KeyInfo, 9> infos{{
    {"name", "Name", "1"},
    {"kind", "Kind", "2"},
    {"lastOpened", "Date Last Opened", "3"},
    {"added", "Date Added", "4"},
    {"modified", "Date Modified", "5"},
    {"created", "Date Created", nullptr},
    {"size", "Size", "6"},
    {"tags", "Tags", "7"},
    {"relevance", "Relevance", nullptr},
}};

// There is no bounds check: a new key needs an entry in the table at its own position.
const KeyInfo& info(SortKey key) {
    return infos[size_t(key)];
}

} // namespace

namespace SortKeys {

const std::vector<SortKey>& all() {
    static const std::vector<SortKey> keys{SortKey::name,  SortKey::kind,     SortKey::lastOpened,
                                           SortKey::added, SortKey::modified, SortKey::created,
                                           SortKey::size,  SortKey::tags,     SortKey::relevance};
    return keys;
}

const std::vector<SortKey>& forFolders() {
    // Drops the last key, so relevance must stay at the end of all().
    static const std::vector<SortKey> keys(all().begin(), all().end() - 1);
    return keys;
}

const std::vector<SortKey>& forSearch() {
    // Relevance comes first here, followed by the folder keys in their usual order.
    static const std::vector<SortKey> keys = [] {
        std::vector<SortKey> k{SortKey::relevance};
        k.insert(k.end(), forFolders().begin(), forFolders().end());
        return k;
    }();
    return keys;
}

QString raw(SortKey key) {
    return QString::fromLatin1(info(key).raw);
}

// The match is exact, including case; an unknown name gives nothing, and the caller has to choose
// a fallback.
std::optional<SortKey> fromRaw(const QString& raw) {
    for (SortKey key : all())
        if (raw == QLatin1String(info(key).raw))
            return key;
    return std::nullopt;
}

QString title(SortKey key) {
    return QString::fromLatin1(info(key).title);
}

std::optional<QString> digit(SortKey key) {
    if (!info(key).digit)
        return std::nullopt;
    return QString::fromLatin1(info(key).digit);
}

std::optional<SortKey> fromDigit(const QString& d) {
    // Relevance is not among these keys. "6" gives size, while "8" matches no key and gives
    // nothing.
    for (SortKey key : forFolders())
        if (key != SortKey::created && digit(key) == d)
            return key;
    return std::nullopt;
}

} // namespace SortKeys
