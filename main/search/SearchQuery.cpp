#include "search/SearchQuery.h"

#include "platform/NameOrder.h"
#include "search/IndexSnapshot.h"
#include "search/NameFolding.h"
#include "search/QueryHelper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <immintrin.h>
#include <memory_resource>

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

// The characters after which a word of a name begins.
inline bool isWordStart(char c) {
    return c == ' ' || c == '-' || c == '_' || c == '.' || c == '(';
}

// The AVX2 and AVX-512 code is each compiled into one function (collectAvx2, collectAvx512)
// whole, so its vectors never cross a call whose ABI would differ.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

// Byte searches over blocks of 64 bytes, one bit per byte, in lanes of `Lane` bytes: with
// AVX-512, AVX2, or SSE2, which every x86-64 processor has.
template <class Lane> struct LaneBytes {
    // Sets bit i of out[b] when the bytes at p + 64 * b + i begin with `word` (at most 16
    // bytes). Only where the first and the last byte match are the others compared: most
    // blocks have no such place.
    static void starting(const char* p, std::size_t blocks, std::string_view word,
                         std::uint64_t* out) {
        typename Lane::Vector pattern[16];
        for (std::size_t j = 0; j < word.size(); ++j)
            pattern[j] = Lane::all(word[j]);
        const std::size_t last = word.size() - 1;
        std::size_t candidates = 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            const char* at = p + b * 64;
            std::uint64_t mask = 0;
            for (std::size_t i = 0; i < 64; i += Lane::size)
                mask |=
                    std::uint64_t(Lane::mask(Lane::both(Lane::same(at + i, pattern[0]),
                                                        Lane::same(at + i + last, pattern[last]))))
                    << i;
            out[b] = mask;
            candidates += mask != 0;
        }
        if (last < 2)
            return;
        // Where most blocks have a candidate, checking every block costs less than guessing
        // wrong which ones to check.
        const bool every = candidates * 4 > blocks;
        for (std::size_t b = 0; b < blocks; ++b) {
            if (!every && !out[b])
                continue;
            const char* at = p + b * 64;
            std::uint64_t full = 0;
            for (std::size_t i = 0; i < 64; i += Lane::size) {
                auto all = Lane::same(at + i + 1, pattern[1]);
                for (std::size_t j = 2; j < last; ++j)
                    all = Lane::both(all, Lane::same(at + i + j, pattern[j]));
                full |= std::uint64_t(Lane::mask(all)) << i;
            }
            out[b] &= full;
        }
    }
    // Sets bit i of out[b] when the byte at p + 64 * b + i is one of `set`.
    static void anyOf(const char* p, std::size_t blocks, std::string_view set, std::uint64_t* out) {
        typename Lane::Vector pattern[8];
        for (std::size_t j = 0; j < set.size(); ++j)
            pattern[j] = Lane::all(set[j]);
        for (std::size_t b = 0; b < blocks; ++b, p += 64) {
            std::uint64_t mask = 0;
            for (std::size_t at = 0; at < 64; at += Lane::size) {
                auto any = Lane::same(p + at, pattern[0]);
                for (std::size_t j = 1; j < set.size(); ++j)
                    any = Lane::either(any, Lane::same(p + at, pattern[j]));
                mask |= std::uint64_t(Lane::mask(any)) << at;
            }
            out[b] = mask;
        }
    }
};

struct Avx2Lane {
    using Vector = __m256i;
    static constexpr std::size_t size = 32;
    __attribute__((target("avx2"))) static Vector all(char c) { return _mm256_set1_epi8(c); }
    __attribute__((target("avx2"))) static Vector same(const char* p, Vector v) {
        return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), v);
    }
    __attribute__((target("avx2"))) static Vector both(Vector a, Vector b) {
        return _mm256_and_si256(a, b);
    }
    __attribute__((target("avx2"))) static Vector either(Vector a, Vector b) {
        return _mm256_or_si256(a, b);
    }
    __attribute__((target("avx2"))) static std::uint32_t mask(Vector v) {
        return std::uint32_t(_mm256_movemask_epi8(v));
    }
};

// 64 bytes at once, compared straight into mask registers.
struct Avx512Lane {
    using Vector = __m512i;
    static constexpr std::size_t size = 64;
    __attribute__((target("avx512f,avx512bw"))) static Vector all(char c) {
        return _mm512_set1_epi8(c);
    }
    __attribute__((target("avx512f,avx512bw"))) static __mmask64 same(const char* p, Vector v) {
        return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), v);
    }
    static __mmask64 both(__mmask64 a, __mmask64 b) { return a & b; }
    static __mmask64 either(__mmask64 a, __mmask64 b) { return a | b; }
    static std::uint64_t mask(__mmask64 m) { return m; }
};

struct Sse2Lane {
    using Vector = __m128i;
    static constexpr std::size_t size = 16;
    static Vector all(char c) { return _mm_set1_epi8(c); }
    static Vector same(const char* p, Vector v) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), v);
    }
    static Vector both(Vector a, Vector b) { return _mm_and_si128(a, b); }
    static Vector either(Vector a, Vector b) { return _mm_or_si128(a, b); }
    static std::uint32_t mask(Vector v) { return std::uint32_t(_mm_movemask_epi8(v)); }
};

// Which names of a run hold something, told at the NUL that ends each name: a carry started
// at each name's first byte runs through the bytes that are neither what is sought nor a NUL,
// so it reaches the name's NUL only when the name holds none of it. The carry out of one
// block goes on into the next.
class Seek {
public:
    // The NULs of the names that hold none of `found`; `nuls` are this block's NULs and
    // `starts` its names' first bytes.
    std::uint64_t missing(std::uint64_t found, std::uint64_t nuls, std::uint64_t starts) {
        std::uint64_t sum = 0;
        const bool out = __builtin_add_overflow(~(found | nuls), starts | carry_, &sum);
        carry_ = out ? 1 : 0;
        return sum & nuls;
    }

    // Whether the name open at the next block holds none of it yet; `startsNext` tells that
    // a name starts with the next block.
    bool seeking(std::uint64_t startsNext) const { return carry_ | startsNext; }
    // Goes past blocks where nothing was found, `lastNuls` being the NULs of the last one.
    void skip(std::uint64_t lastNuls) { carry_ = (lastNuls >> 63) ^ 1; }

private:
    std::uint64_t carry_ = 0;
};

// The names of entries [first, end) that hold every word, found 64 bytes at a time over the
// folded arena, whose names each end with a NUL that no word holds. With one word, the rank
// comes from the bits too: whether a name starts with the word, or holds it after a
// separator. `visit(entry, ends, wanted, rank0, rank1)` is called for each block with
// matches that can still reach the top: `wanted` are their NULs, `ends` all the NULs of the
// block, the first of them ending entry `entry`, and with one word `rank0` and `rank1` the
// names of rank 0 and (while it matters) 1.
template <class Bytes, class Visit> class Scan {
public:
    Scan(const std::vector<std::string>& words, int first, Visit& visit)
        : words_(words), entry_(first), hits_(words.size()), seeks_(words.size()), visit_(visit) {
        for (const std::string& w : words)
            longest_ = std::max(longest_, w.size());
    }

    // Scans the bytes of `hay`, which start with an entry's name and end after a NUL;
    // `cutoff` is read before each block: 0 wants no match visited, up to 2 only those of
    // rank 0, up to 4 those of rank 0 and 1, else all. Returns how many names match.
    int run(std::string_view hay, const std::size_t& cutoff) {
        std::size_t i = 0;
        while (hay.size() - i >= 64 + longest_) {
            const std::size_t blocks =
                std::min<std::size_t>(chunk, (hay.size() - i - longest_) / 64);
            blocksAt(hay.data() + i, blocks, cutoff);
            i += blocks * 64;
        }
        if (i < hay.size()) {
            // The rest is copied into room padded with NULs, so that it is read in whole blocks.
            std::string rest(hay.substr(i));
            const std::size_t blocks = (rest.size() + 63) / 64;
            rest.resize(blocks * 64 + longest_ + 64, '\0');
            blocksAt(rest.data(), blocks, cutoff);
        }
        return total_;
    }

private:
    static constexpr std::size_t chunk = 64;
    static constexpr std::size_t vectorBytes = 16;

    // Words found at their first `vectorBytes` bytes are checked further here.
    void findWord(const char* p, std::size_t blocks, std::string_view word, std::uint64_t* out) {
        Bytes::starting(p, blocks, word.substr(0, vectorBytes), out);
        if (word.size() <= vectorBytes)
            return;
        const std::string_view rest = word.substr(vectorBytes);
        for (std::size_t b = 0; b < blocks; ++b)
            for (std::uint64_t m = out[b]; m; m &= m - 1) {
                const char* at = p + b * 64 + std::size_t(__builtin_ctzll(m)) + vectorBytes;
                if (std::string_view(at, rest.size()) != rest)
                    out[b] &= ~(m & -m);
            }
    }

    bool quiet(std::size_t blocks, bool single, bool ranked) const {
        std::uint64_t found = 0;
        for (std::size_t w = 0; w < words_.size(); ++w)
            for (std::size_t b = 0; b < blocks; ++b)
                found |= hits_[w][b];
        return found == 0 &&
               std::all_of(seeks_.begin(), seeks_.end(),
                           [&](const Seek& seek) { return seek.seeking(startCarry_); }) &&
               (!single || rank0Seek_.seeking(startCarry_)) &&
               (!ranked || rank1Seek_.seeking(startCarry_));
    }

    void blocksAt(const char* p, std::size_t blocks, const std::size_t& cutoff) {
        std::array<std::uint64_t, chunk> nuls, seps;
        Bytes::anyOf(p, blocks, std::string_view("\0", 1), nuls.data());
        // The next blocks are asked for while these are worked on: waiting for memory is most
        // of a scan's time otherwise. (A prefetch past the end is harmless.)
        for (std::size_t b = 0; b < blocks; ++b)
            __builtin_prefetch(p + (blocks + b) * 64);
        for (std::size_t w = 0; w < words_.size(); ++w)
            findWord(p, blocks, words_[w], hits_[w].data());
        const bool single = words_.size() == 1;
        // Which names hold the word after a separator matters only while matches of rank 1
        // or 2 can still reach the top.
        const bool ranked = single && cutoff > 2;
        if (quiet(blocks, single, ranked)) {
            // Nothing found and every name open still seeking: only the names are counted.
            for (std::size_t b = 0; b < blocks; ++b)
                entry_ += __builtin_popcountll(nuls[b]);
            const std::uint64_t last = nuls[blocks - 1];
            for (Seek& seek : seeks_)
                seek.skip(last);
            rank0Seek_.skip(last);
            rank1Seek_.skip(last);
            startCarry_ = last >> 63;
            sepCarry_ = isWordStart(p[blocks * 64 - 1]) ? 1 : 0;
            return;
        }
        if (ranked)
            Bytes::anyOf(p, blocks, " -_.(", seps.data());
        // The state carried from block to block is worked on in locals: the visits write
        // to memory, which would otherwise make the compiler reload it all for every block.
        std::uint64_t startCarry = startCarry_, sepCarry = sepCarry_;
        int entry = entry_, total = total_;
        Seek firstSeek = seeks_[0], rank0Seek = rank0Seek_, rank1Seek = rank1Seek_;
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::uint64_t z = nuls[b];
            const std::uint64_t starts = (z << 1) | startCarry;
            startCarry = z >> 63;
            std::uint64_t missing = firstSeek.missing(hits_[0][b], z, starts);
            for (std::size_t w = 1; w < words_.size(); ++w)
                missing |= seeks_[w].missing(hits_[w][b], z, starts);
            const std::uint64_t matches = z & ~missing;
            total += __builtin_popcountll(matches);
            std::uint64_t rank0 = 0, rank1 = 0;
            if (single)
                rank0 = z & ~rank0Seek.missing(hits_[0][b] & starts, z, starts);
            if (ranked) {
                const std::uint64_t afterSep = (seps[b] << 1) | sepCarry;
                sepCarry = seps[b] >> 63;
                rank1 = z & ~rank1Seek.missing(hits_[0][b] & afterSep, z, starts);
            }
            std::uint64_t wanted = matches;
            if (cutoff == 0)
                wanted = 0;
            else if (single && cutoff <= 2)
                wanted = rank0;
            else if (single && cutoff <= 4)
                wanted = rank0 | rank1;
            if (wanted)
                visit_(entry, z, wanted, rank0, rank1);
            entry += __builtin_popcountll(z);
        }
        startCarry_ = startCarry;
        sepCarry_ = sepCarry;
        entry_ = entry;
        total_ = total;
        seeks_[0] = firstSeek;
        rank0Seek_ = rank0Seek;
        rank1Seek_ = rank1Seek;
    }

    const std::vector<std::string>& words_;
    std::size_t longest_ = 1;
    // The entry whose name holds the next block's first byte.
    int entry_;
    int total_ = 0;
    // Whether the next block starts a name, and whether the byte before it is a separator.
    std::uint64_t startCarry_ = 1;
    std::uint64_t sepCarry_ = 0;
    // Per word, where it starts in the blocks at hand.
    std::vector<std::array<std::uint64_t, chunk>> hits_;
    std::vector<Seek> seeks_;
    Seek rank0Seek_, rank1Seek_;
    Visit& visit_;
};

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

// The matches of one stretch of the list by class: rank 0 folders, rank 0 files, rank 1
// folders, ... Every match is counted, but only those of the classes that can still reach
// the top `limit` are kept, in crawl order.
struct Classes {
    static constexpr std::size_t size = 6;
    using Entries = std::pmr::vector<int>;
    std::array<int, size> counts{};
    std::array<Entries, size> kept;
    // Matches of every class.
    int total = 0;
    // The classes from here on are not kept: the ones before already fill the top.
    std::size_t cutoff = size;

    // The kept matches take their room from `room`.
    Classes(int limit, std::pmr::memory_resource& room)
        : kept(keptIn(room, std::make_index_sequence<size>())), limit_(limit) {
        if (limit_ <= 0)
            cutoff = 0;
    }
    void add(std::size_t c, int entry) {
        ++counts[c];
        if (c >= cutoff)
            return;
        kept[c].push_back(entry);
        cut(c);
    }
    // The matches of class c in a block, told by their NULs `found` among the block's NULs
    // `ends`, the first ending entry `first`.
    void add(std::size_t c, int first, std::uint64_t ends, std::uint64_t found) {
        counts[c] += __builtin_popcountll(found);
        if (c >= cutoff)
            return;
        for (; found; found &= found - 1)
            kept[c].push_back(first + __builtin_popcountll(ends & ((found & -found) - 1)));
        cut(c);
    }

private:
    void cut(std::size_t c) {
        int before = 0;
        for (std::size_t i = 0; i <= c; ++i)
            before += counts[i];
        if (before >= limit_)
            cutoff = c + 1;
    }
    template <std::size_t... I>
    static std::array<Entries, size> keptIn(std::pmr::memory_resource& room,
                                            std::index_sequence<I...>) {
        return {{((void)I, Entries(&room))...}};
    }
    int limit_;
};

template <class Bytes>
void collectWith(const IndexSnapshot& list, const std::vector<std::string>& words,
                 std::string_view joined, int first, int end, Classes& classes) {
    auto visit = [&](int at, std::uint64_t ends, std::uint64_t wanted, std::uint64_t rank0,
                     std::uint64_t rank1) {
        const auto entry = [&](std::uint64_t bit) {
            return at + __builtin_popcountll(ends & (bit - 1));
        };
        if (words.size() > 1) {
            for (; wanted; wanted &= wanted - 1) {
                const int e = entry(wanted & -wanted);
                const int rank = SearchQuery::rank(list.folded(e), words, joined);
                classes.add(std::size_t(rank * 2 + (list.isFolder(e) ? 0 : 1)), e);
            }
            return;
        }
        std::uint64_t folders = 0;
        for (std::uint64_t m = wanted; m; m &= m - 1)
            if (list.isFolder(entry(m & -m)))
                folders |= m & -m;
        const std::uint64_t byRank[] = {wanted & rank0, wanted & rank1 & ~rank0,
                                        wanted & ~(rank0 | rank1)};
        for (std::size_t r = 0; r < std::size(byRank); ++r) {
            if (byRank[r] & folders)
                classes.add(r * 2, at, ends, byRank[r] & folders);
            if (byRank[r] & ~folders)
                classes.add(r * 2 + 1, at, ends, byRank[r] & ~folders);
        }
    };
    const std::string_view arena = list.arena();
    const std::size_t base = list.foldedStart(first);
    const std::size_t stop = end < list.entryCount() ? list.foldedStart(end) : arena.size();
    Scan<Bytes, decltype(visit)> scan(words, first, visit);
    classes.total = scan.run(arena.substr(base, stop - base), classes.cutoff);
}

// The same, compiled for processors with AVX2 or AVX-512: everything it calls is compiled in
// with it.
__attribute__((target("avx2,popcnt,bmi"), flatten)) void
collectAvx2(const IndexSnapshot& list, const std::vector<std::string>& words,
            std::string_view joined, int first, int end, Classes& classes) {
    collectWith<LaneBytes<Avx2Lane>>(list, words, joined, first, end, classes);
}

__attribute__((target("avx512f,avx512bw,popcnt,bmi"), flatten)) void
collectAvx512(const IndexSnapshot& list, const std::vector<std::string>& words,
              std::string_view joined, int first, int end, Classes& classes) {
    collectWith<LaneBytes<Avx512Lane>>(list, words, joined, first, end, classes);
}

#pragma GCC diagnostic pop

// The matches among entries [first, end).
void collect(const IndexSnapshot& list, const std::vector<std::string>& words,
             std::string_view joined, int first, int end, SearchQuery::Vectors v,
             Classes& classes) {
    switch (v) {
    case SearchQuery::Vectors::avx512:
        return collectAvx512(list, words, joined, first, end, classes);
    case SearchQuery::Vectors::avx2:
        return collectAvx2(list, words, joined, first, end, classes);
    case SearchQuery::Vectors::sse2:
        break;
    }
    collectWith<LaneBytes<Sse2Lane>>(list, words, joined, first, end, classes);
}

// Puts the first `take` of `entries` in name order, then crawl order, at their front. Each
// name is looked up once (the entries lie all over the list). Only the names that make it
// into the first `take` get collation keys: the others are turned away by a comparison with
// the worst one kept so far.
void orderFront(Classes::Entries& entries, std::size_t take, const IndexSnapshot& list,
                const NameOrder& order) {
    using Named = std::pair<std::string_view, int>;
    std::vector<Named> named;
    named.reserve(entries.size());
    for (const int e : entries)
        named.emplace_back(list.name(e), e);
    const auto less = [&](const Named& a, const Named& b) {
        const int c = order.compareUtf8(a.first, b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    };
    const auto front = named.begin() + std::ptrdiff_t(take);
    if (take < named.size()) {
        std::make_heap(named.begin(), front, less);
        for (auto it = front; it != named.end(); ++it) {
            if (!less(*it, named.front()))
                continue;
            std::pop_heap(named.begin(), front, less);
            std::swap(*(front - 1), *it);
            std::push_heap(named.begin(), front, less);
        }
    }
    std::vector<std::pair<QByteArray, int>> keyed;
    keyed.reserve(take);
    for (auto it = named.begin(); it != front; ++it)
        keyed.emplace_back(
            order.key(QString::fromUtf8(it->first.data(), qsizetype(it->first.size()))),
            it->second);
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < take; ++i)
        entries[i] = keyed[i].second;
}

// Lists smaller than this are scanned on the calling thread alone.
constexpr int splitFrom = 65536;
// Bytes of stack per half for the matches kept (a vector of each class): enough for the
// some fifteen thousand a half holds of a word that begins one name in thirty.
constexpr std::size_t keptRoom = 256 * 1024;
// Tops smaller than this are built on the calling thread alone.
constexpr int buildSplitFrom = 64;

} // namespace

SearchQuery::Vectors SearchQuery::bestVectors() {
    static const Vectors best = [] {
        const bool bits = __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
        if (bits && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
            return Vectors::avx512;
        return bits && __builtin_cpu_supports("avx2") ? Vectors::avx2 : Vectors::sse2;
    }();
    return best;
}

SearchQuery::Result SearchQuery::run(const IndexSnapshot& list,
                                     const std::vector<std::string>& words, int limit,
                                     const NameOrder& order, QueryHelper& helper, Vectors vectors) {
    Result result;
    // The arena's entries end with a NUL, which no name holds.
    if (list.entryCount() == 0 || std::any_of(words.begin(), words.end(), [](const std::string& w) {
            return w.find('\0') != std::string::npos;
        }))
        return result;
    const std::string joined = join(words);
    // A large list is scanned in two halves at once, one on the helper thread; the second
    // half's matches follow the first's, so crawl order holds.
    const int count = list.entryCount();
    const int half = count >= splitFrom ? count / 2 : count;
    // The matches kept go on this thread's stack, not to the heap: freeing them
    // after each query would hand the memory back to the system, and faulting it in again for
    // the next one costs more than the matching.
    std::array<std::byte, keptRoom> firstRoom, laterRoom;
    std::pmr::monotonic_buffer_resource firstHalf(firstRoom.data(), firstRoom.size());
    std::pmr::monotonic_buffer_resource laterHalf(laterRoom.data(), laterRoom.size());
    Classes classes(limit, firstHalf), later(limit, laterHalf);
    if (half < count)
        helper.start([&] { collect(list, words, joined, half, count, vectors, later); });
    collect(list, words, joined, 0, half, vectors, classes);
    if (half < count)
        helper.wait();

    result.total = classes.total + later.total;
    // A class is wholly kept by both halves as long as the classes before it leave room in
    // the top, so the room left always fits in what was kept. Classes past the top are not
    // even put together.
    std::size_t room = std::size_t(std::max(limit, 0));
    std::vector<int> top;
    for (std::size_t i = 0; i < Classes::size && room > 0; ++i) {
        Classes::Entries& c = classes.kept[i];
        c.insert(c.end(), later.kept[i].begin(), later.kept[i].end());
        const std::size_t take = std::min(room, c.size());
        orderFront(c, take, list, order);
        top.insert(top.end(), c.begin(), c.begin() + std::ptrdiff_t(take));
        room -= take;
    }
    // Putting an item's path together walks its folders, which lie all over the list: a
    // large top is built on both threads, so that their waits for memory overlap.
    result.items.resize(top.size());
    const auto build = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            result.items[i] = list.item(top[i]);
    };
    const std::size_t middle = top.size() >= std::size_t(buildSplitFrom) ? top.size() / 2 : 0;
    if (middle > 0)
        helper.start([&] { build(middle, top.size()); });
    build(0, middle > 0 ? middle : top.size());
    if (middle > 0)
        helper.wait();
    return result;
}
