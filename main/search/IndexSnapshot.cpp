/*
 * Keeps files and folders in parallel arrays indexed by entry. addChild() and addPath() both end
 * in add(), which appends the folded name to one buffer and, where it differs, the original text
 * to another. ownText() finds that text again through a bitmap and running counts, and name(),
 * path() and forEachPath() build on it.
 */
#include "search/IndexSnapshot.h"

#include "search/NameFolding.h"

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {
// The last component of a path, ignoring trailing slashes; "/" for the root.
std::string_view lastComponent(std::string_view path) {
    // One character is kept, so "//" gives "/", while "/a/b/" gives "b".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// Memory touched for the first time is faulted in a page at a time, which is slow (tens of
// microseconds a page on a virtual machine); the large buffers of a list ask for 2 MiB pages
// instead, where the system grants them on request. Only whole huge pages inside the buffer
// are advised, so nothing outside it is touched.
void adviseHugePages(const void* data, std::size_t bytes) {
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down: a buffer from 1 MiB to 7 MiB is advised from 2 to 6
    // MiB. A buffer without a whole huge page gets no call.
    const std::uintptr_t begin = (start + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (start + bytes) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void appendChild(std::string& path, std::string_view name) {
    // Keeps "/" plus "etc" from becoming "//etc".
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
}
} // namespace

int IndexSnapshot::add(int parent, std::string_view name, std::string_view text,
                       std::uint8_t flags) {
    const std::size_t i = flags_.size();
    // Offsets have 32 bits, so each text buffer must stay below 4 GiB. An unlisted entry still
    // gets an offset and a NUL, with an empty folded name between.
    offsets_.push_back(std::uint32_t(arena_.size()));
    if (flags & listedFlag) {
        NameFolding::foldUtf8(name, arena_);
        ++listed_;
    }
    // "readme" folds to itself and is stored once; "README" also needs its own text. The
    // comparison must come before the NUL is appended.
    const bool sameText =
        !(flags & wholePathFlag) && text == std::string_view(arena_).substr(offsets_.back());
    arena_ += '\0';
    // Entries 0, 64, 128 and so on open a block. The count is taken before this entry's own text
    // is added, so it covers earlier blocks only.
    if (i % 64 == 0) {
        textsBefore_.push_back(std::uint32_t(textOffsets_.size()));
        textBits_.push_back(0);
    }
    if (!sameText) {
        flags |= ownTextFlag;
        textBits_.back() |= std::uint64_t(1) << (i % 64);
        textOffsets_.push_back(std::uint32_t(texts_.size()));
        texts_ += text;
        texts_ += '\0';
    }
    parents_.push_back(parent);
    flags_.push_back(flags);
    return int(i);
}

int IndexSnapshot::addChild(int parent, std::string_view name, bool isFolder, bool listed) {
    return add(parent, name, name,
               std::uint8_t((isFolder ? folderFlag : 0) | (listed ? listedFlag : 0)));
}

int IndexSnapshot::addPath(std::string_view path, bool isFolder, bool listed) {
    return add(
        noParent, lastComponent(path), path,
        std::uint8_t((isFolder ? folderFlag : 0) | (listed ? listedFlag : 0) | wholePathFlag));
}

void IndexSnapshot::reserve(std::size_t entries, std::size_t nameBytes) {
    arena_.reserve(nameBytes);
    texts_.reserve(nameBytes);
    offsets_.reserve(entries);
    textOffsets_.reserve(entries);
    textBits_.reserve(entries / 64 + 1);
    textsBefore_.reserve(entries / 64 + 1);
    parents_.reserve(entries);
    flags_.reserve(entries);
    // The advice follows all the reserve() calls, since growing a buffer could move it, and uses
    // capacities because the buffers are still empty.
    adviseHugePages(arena_.data(), arena_.capacity());
    adviseHugePages(texts_.data(), texts_.capacity());
    adviseHugePages(offsets_.data(), offsets_.capacity() * sizeof(std::uint32_t));
    adviseHugePages(parents_.data(), parents_.capacity() * sizeof(std::int32_t));
}

std::string_view IndexSnapshot::ownText(int i) const {
    const std::size_t at = std::size_t(i);
    if (!(flags_[at] & ownTextFlag))
        return folded(i);
    // Counts the own texts before this entry. For entry 70 the mask keeps bits 0 to 5 of block 1;
    // with two of them set and 10 texts before the block, k is 12.
    const std::uint64_t below = textBits_[at / 64] & ((std::uint64_t(1) << (at % 64)) - 1);
    const std::size_t k = textsBefore_[at / 64] + std::size_t(__builtin_popcountll(below));
    const std::size_t end = k + 1 < textOffsets_.size() ? textOffsets_[k + 1] : texts_.size();
    // The last byte before the next text is the NUL, which is left out.
    return std::string_view(texts_).substr(textOffsets_[k], end - textOffsets_[k] - 1);
}

std::string_view IndexSnapshot::name(int i) const {
    const std::string_view text = ownText(i);
    return flags_[std::size_t(i)] & wholePathFlag ? lastComponent(text) : text;
}

std::string IndexSnapshot::path(int i) const {
    std::vector<std::string_view> parts;
    // Climbs to the entry kept by its whole path, which already holds everything above it; the
    // parts are then joined in reverse.
    for (int at = i; at != noParent; at = parents_[std::size_t(at)]) {
        parts.push_back(ownText(at));
        if (flags_[std::size_t(at)] & wholePathFlag)
            break;
    }
    std::string path;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part == parts.rbegin())
            path = *part;
        else
            appendChild(path, *part);
    }
    return path;
}

SearchItem IndexSnapshot::item(int i) const {
    const std::string_view n = name(i);
    const std::string_view f = folded(i);
    const std::string p = path(i);
    // As QFile::decodeName, without copying the bytes first.
    return {QString::fromLocal8Bit(QByteArrayView(p)), QString::fromLocal8Bit(QByteArrayView(n)),
            QString::fromUtf8(QByteArrayView(f)), isFolder(i)};
}

std::vector<SearchItem> IndexSnapshot::items() const {
    std::vector<SearchItem> all;
    all.reserve(std::size_t(listed_));
    for (int i = 0; i < entryCount(); ++i)
        if (isListed(i))
            all.push_back(item(i));
    return all;
}

bool IndexSnapshot::forEachPath(const std::function<bool(int, std::string_view)>& fn) const {
    // Entries come after their parents, so each parent's path is a prefix of what the buffer
    // held last time it was extended from there; its end is remembered per entry.
    std::vector<std::uint32_t> ends(flags_.size());
    std::string buffer;
    for (int i = 0; i < entryCount(); ++i) {
        const int parent = parents_[std::size_t(i)];
        if (flags_[std::size_t(i)] & wholePathFlag || parent == noParent) {
            buffer = ownText(i);
        } else {
            // After "/a" and "/a/b", a child "c" of "/a" cuts the buffer back to 2 bytes and makes
            // "/a/c". This needs entries in depth-first order: once a folder's subtree is left,
            // the buffer may no longer start with its path.
            buffer.resize(ends[std::size_t(parent)]);
            appendChild(buffer, ownText(i));
        }
        ends[std::size_t(i)] = std::uint32_t(buffer.size());
        // Unlisted entries also extend the buffer, for their children. The view given to `fn`
        // holds only during the call, as the next entry rewrites the buffer.
        if (isListed(i) && !fn(i, buffer))
            return false;
    }
    return true;
}

std::size_t IndexSnapshot::memoryUse() const {
    // Adds up sizes, not capacities, so reserved room that is unused does not count.
    return arena_.size() + texts_.size() +
           (offsets_.size() + textOffsets_.size() + textsBefore_.size()) * sizeof(std::uint32_t) +
           textBits_.size() * sizeof(std::uint64_t) + parents_.size() * sizeof(std::int32_t) +
           flags_.size();
}
