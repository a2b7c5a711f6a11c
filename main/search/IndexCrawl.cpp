/*
 * Walks the root folders and fills an IndexSnapshot with what lies inside. run() takes the roots
 * in order; root() adds the root's own entry and hands its subtree to FileWalk, which asks visit()
 * about the entries it meets. visit() decides separately whether an entry is listed and whether it
 * is entered, and finds its parent in stacks kept per depth. The added_ and walked_ sets last from
 * root to root, so nested or repeated roots are not listed twice.
 */
#include "search/IndexCrawl.h"

#include "model/Paths.h"
#include "platform/FileWalk.h"
#include "search/IndexSnapshot.h"

#include <QFile>
#include <algorithm>
#include <sys/stat.h>
#include <unordered_set>

namespace {

using Set = std::unordered_set<std::string>;

// Lock files that office applications leave beside open documents.
bool isLockName(std::string_view name) {
    return name.starts_with("~$");
}

// U+000A to U+000D, U+0085, U+2028 and U+2029 in UTF-8: such a name would break the cache
// file's lines.
bool hasLineBreak(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x0A && c <= 0x0D)
            return true;
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0x85)
            return true;
        if (c == 0xE2 && i + 2 < name.size() && name[i + 1] == '\x80' &&
            (name[i + 2] == '\xA8' || name[i + 2] == '\xA9'))
            return true;
    }
    return false;
}

// A folder that is opened as one thing: an application bundle.
bool isPackageName(std::string_view name) {
    // Something must stand before the extension: ".app" alone is no package.
    if (name.size() < 5)
        return false;
    const std::string_view ext = name.substr(name.size() - 4);
    // Setting bit 0x20 lowers ASCII capitals, so "X.APP" matches too.
    return ext[0] == '.' && (ext[1] | 0x20) == 'a' && (ext[2] | 0x20) == 'p' &&
           (ext[3] | 0x20) == 'p';
}

// Every folder that holds a root, at any depth: only inside those can a walk meet a root.
Set holdersOf(const std::vector<std::string>& roots) {
    Set holders;
    // For "/home/a/b" this adds "/home" and "/home/a"; the search starts at 1, so "/" is left to
    // the loop below.
    for (const std::string& root : roots)
        for (std::size_t slash = root.find('/', 1); slash != std::string::npos;
             slash = root.find('/', slash + 1))
            holders.insert(root.substr(0, slash));
    for (const std::string& root : roots)
        if (root.size() > 1 && root.starts_with('/'))
            holders.insert("/");
    return holders;
}

class Crawl {
public:
    Crawl(const QStringList& roots, int maxItems, const std::function<bool()>& stopped)
        : maxItems_(maxItems), stopped_(stopped) {
        for (const QString& root : roots)
            roots_.push_back(QFile::encodeName(root).toStdString());
        rootSet_ = Set(roots_.begin(), roots_.end());
        holders_ = holdersOf(roots_);
        // Generous: room never written is never resident.
        const std::size_t entries = std::size_t(std::min(maxItems, 1 << 20));
        list_->reserve(entries, entries * 32);
    }

    std::shared_ptr<IndexSnapshot> run(const QStringList& roots) {
        // `roots` must be the list the constructor got, as roots_ holds its encoded form at the
        // same indices.
        for (std::size_t i = 0; i < roots_.size() && !full() && !halted_; ++i)
            root(roots_[i], isBrowsableFolder(roots[qsizetype(i)]));
        if (halted_)
            return nullptr;
        return list_;
    }

private:
    bool full() const { return list_->count() >= maxItems_; }

    void root(const std::string& path, bool folder) {
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            return;
        int node = IndexSnapshot::noParent;
        if (added_.insert(path).second)
            node = list_->addPath(path, folder);
        if (!folder || full() || !walked_.insert(path).second)
            return;
        // An earlier walk listed this root without entering it, as it does with a package. A
        // second, unlisted entry then serves as parent for the contents.
        if (node == IndexSnapshot::noParent)
            node = list_->addPath(path, true, false);
        // Depth 0 is the root itself, so entries directly inside it, at depth 1, find their parent
        // at index 0.
        parents_.assign(1, node);
        holds_.assign(1, holders_.contains(path));
        FileWalk::walk(path, [this](const FileWalk::Entry& e) { return visit(e); });
    }

    FileWalk::Step visit(const FileWalk::Entry& e) {
        // Asks once in 1024 visits, counted over all roots; a shorter crawl never asks.
        if ((++visited_ & 1023) == 0 && stopped_()) {
            halted_ = true;
            return FileWalk::Step::stop;
        }
        if (e.name.starts_with('.'))
            return FileWalk::Step::skip;
        const std::size_t depth = std::size_t(e.depth);
        bool isRoot = false;
        std::string path;
        // The path string is built only in folders that may hold a root, which spares the copy and
        // lookup elsewhere. Below, `path` is used only when isRoot is set.
        if (holds_[depth - 1] && rootSet_.contains(path = std::string(e.path))) {
            // Already listed with everything inside it.
            if (walked_.contains(path))
                return FileWalk::Step::skip;
            isRoot = true;
        }
        const bool folder = e.isDir && !isPackageName(e.name);
        const bool broken = hasLineBreak(e.name);
        const bool listed = !broken && !isLockName(e.name) && !(isRoot && added_.contains(path));
        // A folder whose name breaks lines would break its contents' paths too.
        const bool enter = folder && !broken;
        // A "~$" folder passes here unlisted, because its contents need a parent; a "~$" file does
        // not.
        if (!listed && !enter)
            return FileWalk::Step::skip;
        const int node = list_->addChild(parents_[depth - 1], e.name, folder, listed);
        if (isRoot && listed)
            added_.insert(path);
        // The entry that reaches the limit is kept, and full() also ends the loop in run(). The
        // partial list is still returned, whereas a halted crawl gives null.
        if (listed && full())
            return FileWalk::Step::stop;
        if (!enter)
            return FileWalk::Step::skip;
        if (isRoot)
            walked_.insert(path);
        // Cutting the stacks to this depth drops folders already left, so index depth - 1 is the
        // folder now being walked. This relies on the walk going depth first.
        parents_.resize(depth + 1);
        parents_[depth] = node;
        holds_.resize(depth + 1);
        holds_[depth] = holds_[depth - 1] && holders_.contains(std::string(e.path));
        return FileWalk::Step::enter;
    }

    const int maxItems_;
    // A reference: the function must outlive the crawl.
    const std::function<bool()>& stopped_;
    std::vector<std::string> roots_;
    Set rootSet_;
    Set holders_;
    Set added_;
    Set walked_;
    std::shared_ptr<IndexSnapshot> list_ = std::make_shared<IndexSnapshot>();
    // Per depth of the walk: the entry its entries go into, and whether roots lie below.
    std::vector<int> parents_;
    std::vector<char> holds_;
    long visited_ = 0;
    bool halted_ = false;
};

} // namespace

std::shared_ptr<IndexSnapshot> IndexCrawl::crawl(const QStringList& roots, int maxItems,
                                                 const std::function<bool()>& stopped) {
    return Crawl(roots, maxItems, stopped).run(roots);
}
