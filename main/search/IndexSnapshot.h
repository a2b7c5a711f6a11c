#pragma once

#include "search/SearchItem.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The index's list of folders and files, built once and then only read (shared by the
// search queue without copying). It is kept compact: the folded names sit one after another
// in one text arena that queries scan, the names that differ from their folded form (and
// whole root paths) in another, and each entry knows its parent, so a full path is only put
// together when asked for. Entries that are not listed themselves
// (a "~$" folder whose contents are) are kept as parents only.
class IndexSnapshot {
public:
    static constexpr int noParent = -1;

    // Adds an entry named `name` (file-system bytes) inside entry `parent`; returns its index.
    int addChild(int parent, std::string_view name, bool isFolder, bool listed = true);
    // Adds an entry by its whole path: a root, or an entry whose folder is not in the list.
    int addPath(std::string_view path, bool isFolder, bool listed = true);
    // Makes room for this many entries and bytes of names up front. Room that is never
    // written is never resident, so a generous guess costs nothing and saves copying and
    // faulting in memory while the list grows.
    void reserve(std::size_t entries, std::size_t nameBytes);

    // Entries, listed or not; indices run from 0 to entryCount() - 1.
    int entryCount() const { return int(flags_.size()); }
    // The listed entries: the folders and files searches find.
    int count() const { return listed_; }
    bool isListed(int i) const { return flags_[std::size_t(i)] & listedFlag; }
    bool isFolder(int i) const { return flags_[std::size_t(i)] & folderFlag; }
    // The entry's folder, or noParent for an entry kept by its whole path (name() is then the
    // path's last component, path() the whole path).
    int parent(int i) const { return parents_[std::size_t(i)]; }
    std::string_view folded(int i) const {
        const std::size_t start = offsets_[std::size_t(i)];
        const std::size_t end =
            std::size_t(i) + 1 < offsets_.size() ? offsets_[std::size_t(i) + 1] : arena_.size();
        return std::string_view(arena_).substr(start, end - start - 1);
    }
    // The last path component as file-system bytes.
    std::string_view name(int i) const;
    std::string path(int i) const;
    SearchItem item(int i) const;
    // The listed entries in order.
    std::vector<SearchItem> items() const;
    // Calls `fn` with each listed entry and its path, in order, building the paths as it goes,
    // until `fn` answers false; false then.
    bool forEachPath(const std::function<bool(int i, std::string_view path)>& fn) const;

    // The folded names one after another, each ended by a NUL.
    std::string_view arena() const { return arena_; }
    std::size_t foldedStart(int i) const { return offsets_[std::size_t(i)]; }
    // Bytes in use, for the memory figures.
    std::size_t memoryUse() const;
    // The same entries in the same order: a crawl that found nothing changed.
    bool operator==(const IndexSnapshot& other) const = default;

private:
    enum : std::uint8_t { folderFlag = 1, listedFlag = 2, ownTextFlag = 4, wholePathFlag = 8 };
    // The text after the folded name: the name when it differs from the folded one, or the
    // whole path.
    std::string_view ownText(int i) const;
    int add(int parent, std::string_view name, std::string_view text, std::uint8_t flags);

    std::string arena_;
    std::vector<std::uint32_t> offsets_;
    // The own texts, found through a count of the entries having one: per block of 64
    // entries, which have one and how many came before the block.
    std::string texts_;
    std::vector<std::uint32_t> textOffsets_;
    std::vector<std::uint64_t> textBits_;
    std::vector<std::uint32_t> textsBefore_;
    std::vector<std::int32_t> parents_;
    std::vector<std::uint8_t> flags_;
    int listed_ = 0;
};
