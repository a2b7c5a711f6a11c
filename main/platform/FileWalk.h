#pragma once

#include <functional>
#include <string>
#include <string_view>

// Walks a folder's whole subtree depth first: each entry is visited, and a folder the visitor
// enters has its own entries (and theirs) visited before the next entry of its parent.
// Symbolic links are visited as what they are and never followed; a folder that cannot be
// read is passed over. Names and paths are the file system's bytes.
namespace FileWalk {

enum class Step { skip, enter, stop };

struct Entry {
    std::string_view path;
    std::string_view name;
    // A real folder, not a link to one.
    bool isDir = false;
    // 1 for the entries of the walked folder itself.
    int depth = 1;
};

// Returns false when the visitor stopped the walk, true when it ran to the end (also when
// the folder itself could not be read).
bool walk(const std::string& folder, const std::function<Step(const Entry&)>& visit);

} // namespace FileWalk
