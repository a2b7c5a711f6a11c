/*
 * Keeps the dock's ordered list of paths, each with an optional bookmark, and writes the whole
 * list to the defaults after an edit. Paths starting with "separator:" or "group:" are entries
 * that get no bookmark and are not resolved. The editing methods change folders_ and end in save,
 * which calls onChange. refreshPaths copies the bookmarks into jobs, a background pass resolves
 * them within a time budget, and resolved merges the results into a list that may have changed
 * meanwhile. Stored entries that load cannot use wait in unknown_ and are written back.
 */
#include "model/FolderStore.h"

#include "model/Paths.h"
#include "platform/Bookmark.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/LocalPath.h"
#include "platform/SerialQueue.h"

#include <QUuid>
#include <algorithm>
#include <chrono>
#include <utility>

namespace {

bool isGroup(const QString& path) {
    return path.startsWith(QLatin1String("group:"));
}

std::optional<QByteArray> bookmarkFor(const QString& path) {
    if (FolderStore::isSeparator(path) || isGroup(path))
        return std::nullopt;
    return Bookmark::create(path);
}

// The stored bytes of a name that is not UTF-8, unless "path" has been edited since.
QString storedPath(const QString& path, const QVariant& bytes) {
    // save writes "path" as this same fromUtf8 reading, so equality means the pair is still as it
    // was written.
    if (bytes.typeId() != QMetaType::QByteArray || QString::fromUtf8(bytes.toByteArray()) != path)
        return path;
    return LocalPath::fromBytes(bytes.toByteArray());
}

} // namespace

// One item's outcome of a background resolution pass, matched back by path and bookmark.
struct FolderStore::Resolution {
    // Empty for a job made from an unknown_ entry, which has only its bookmark to go by.
    QString path;
    std::optional<QByteArray> bookmark;
    std::optional<QString> newPath;
    std::optional<QByteArray> newBookmark;
    // Set when a search found nothing: where it looked, as of then.
    std::optional<QByteArray> missed;
};

FolderStore::FolderStore(Defaults& defaults, Clock& clock, SerialQueue& resolver)
    : defaults_(defaults), clock_(clock), resolver_(resolver) {
    load();
}

FolderStore::~FolderStore() = default;

void FolderStore::load() {
    // Both lists are emptied before the read, so a missing stored array leaves an empty store.
    folders_.clear();
    unknown_.clear();
    const auto stored = defaults_.arrayForKey(key);
    if (!stored)
        return;
    for (const QVariant& item : *stored) {
        const QVariantMap dict = item.toMap();
        const QVariant path = dict.value("path");
        if (item.typeId() != QMetaType::QVariantMap || path.typeId() != QMetaType::QString ||
            path.toString().isEmpty()) {
            // Not ours to drop: a bookmark alone may still find its item (see refreshPaths).
            unknown_ << item;
            continue;
        }
        const QVariant bookmark = dict.value("bookmark");
        // A bookmark of another type counts as none; the entry stays, and refreshPaths makes a new
        // bookmark if the item exists.
        folders_.push_back({storedPath(path.toString(), dict.value("pathBytes")),
                            bookmark.typeId() == QMetaType::QByteArray
                                ? std::optional(bookmark.toByteArray())
                                : std::nullopt});
    }
}

QStringList FolderStore::paths() const {
    QStringList out;
    for (const Folder& f : folders_)
        out << f.path;
    return out;
}

QStringList FolderStore::itemPaths() const {
    QStringList out;
    for (const Folder& f : folders_)
        if (!isSeparator(f.path) && !isGroup(f.path))
            out << f.path;
    return out;
}

bool FolderStore::isSeparator(const QString& path) {
    return path.startsWith(QLatin1String("separator:"));
}

// An entry already in the list moves to the end: appending A to [A, B] gives [B, A].
void FolderStore::append(const QStringList& paths) {
    place(paths, int(folders_.size()), false);
}

// Inserts new paths and moves those already listed. The index counts positions before the move, so
// taking out an entry that stood before it lowers it by one, unless the caller says the index
// already leaves such entries out. In [A, B, C], placing A at 2 gives [B, A, C], and with
// indexIgnoresExisting [B, C, A].
void FolderStore::place(const QStringList& paths, int index, bool indexIgnoresExisting) {
    int i = index;
    for (const QString& p : paths) {
        const QString n = normalizePath(p);
        auto it = std::find_if(folders_.begin(), folders_.end(),
                               [&](const Folder& f) { return f.path == n; });
        Folder folder;
        if (it != folders_.end()) {
            const int j = int(it - folders_.begin());
            // Copied before the erase, which invalidates the iterator; a moved entry keeps its
            // bookmark.
            folder = *it;
            folders_.erase(it);
            if (!indexIgnoresExisting && j < i)
                --i;
        } else {
            folder = {n, bookmarkFor(n)};
        }
        const int at = std::max(0, std::min(i, int(folders_.size())));
        folders_.insert(folders_.begin() + at, folder);
        ++i;
    }
    save();
}

// Puts the paths where one entry stood, taking out any earlier entry for the same path. Replacing
// C with A and D in [A, B, C] gives [B, A, D]: removing A lowers the index from 2 to 1. An empty
// list just removes the entry. Paths are compared as given, without the normalising that place
// does.
void FolderStore::replace(const QString& path, const QStringList& paths) {
    auto it = std::find_if(folders_.begin(), folders_.end(),
                           [&](const Folder& f) { return f.path == path; });
    if (it == folders_.end())
        return;
    int i = int(it - folders_.begin());
    folders_.erase(it);
    for (const QString& p : paths) {
        auto old = std::find_if(folders_.begin(), folders_.end(),
                                [&](const Folder& f) { return f.path == p; });
        if (old != folders_.end()) {
            if (old - folders_.begin() < i)
                --i;
            folders_.erase(old);
        }
        const int at = std::min(i, int(folders_.size()));
        folders_.insert(folders_.begin() + at, Folder{p, bookmarkFor(p)});
        ++i;
    }
    save();
}

void FolderStore::gather(const QString& target, const QString& moved, const QString& entry) {
    // Searched anew on each use, because erasing shifts the entries and would invalidate a kept
    // iterator.
    const auto at = [this](const QString& path) {
        return std::find_if(folders_.begin(), folders_.end(),
                            [&](const Folder& f) { return f.path == path; });
    };
    if (at(target) == folders_.end())
        return;
    // Must be worked out before the erase below, after which the moved entry cannot be found.
    const bool movedGroup = target != moved && isGroup(moved) && at(moved) != folders_.end();
    if (target != moved)
        std::erase_if(folders_, [&](const Folder& f) { return f.path == moved; });
    *at(target) = Folder{entry, bookmarkFor(entry)};
    save();
    // Called after the save, when the list no longer names the group; mid(6) drops the "group:"
    // prefix.
    if (movedGroup && deleteGroup)
        deleteGroup(moved.mid(6));
}

void FolderStore::addSeparator(const std::optional<QString>& after) {
    // With no such entry, or none asked for, the separator goes to the end.
    auto it = folders_.end();
    if (after) {
        auto found = std::find_if(folders_.begin(), folders_.end(),
                                  [&](const Folder& f) { return f.path == *after; });
        if (found != folders_.end())
            it = found + 1;
    }
    // Entries are found by path, so each separator needs a path of its own.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    folders_.insert(it, Folder{"separator:" + id, std::nullopt});
    save();
}

// Saves and calls onChange even when the path was not listed.
void FolderStore::remove(const QString& path) {
    std::erase_if(folders_, [&](const Folder& f) { return f.path == path; });
    save();
    if (isGroup(path) && deleteGroup)
        deleteGroup(path.mid(6));
}

void FolderStore::restore(int index, const Folder& folder) {
    // A path already listed wins over the restored one, which keeps paths unique.
    if (std::any_of(folders_.begin(), folders_.end(),
                    [&](const Folder& f) { return f.path == folder.path; }))
        return;
    // The list may have shrunk since the index was taken, so it is clamped.
    folders_.insert(folders_.begin() + std::clamp(index, 0, int(folders_.size())), folder);
    save();
}

// Starts a background pass over the bookmarks, one at a time. While a pass runs, a forced call is
// remembered for resolved to act on and an unforced one is dropped. Otherwise an unforced call
// does nothing until more than 10 has passed on the clock since the last start.
void FolderStore::refreshPaths(bool force) {
    const double now = clock_.now();
    if (resolving_) {
        // Something moved (a volume came or went): look again once this pass is done.
        resolveAgain_ = resolveAgain_ || force;
        return;
    }
    if (!force && lastResolve_ && now - *lastResolve_ <= 10)
        return;
    lastResolve_ = now;
    // The jobs are copies, so the worker never reads folders_ or unknown_ while they are being
    // edited.
    std::vector<Resolution> jobs;
    for (const Folder& f : folders_)
        if (!isSeparator(f.path) && !isGroup(f.path))
            jobs.push_back({f.path, f.bookmark, {}, {}, {}});
    for (const QVariant& item : unknown_) {
        const QVariant bookmark = item.toMap().value("bookmark");
        if (bookmark.typeId() == QMetaType::QByteArray)
            jobs.push_back({QString(), bookmark.toByteArray(), {}, {}, {}});
    }
    if (jobs.empty())
        return;
    // A pass that ran out of time goes on where it stopped.
    const int total = int(jobs.size());
    // If a pass over 5 jobs stops after 3, the next one runs them in the order 3, 4, 0, 1, 2. The
    // remainder keeps the start in range when the list has become shorter.
    const int start = resumeAt_ % total;
    std::rotate(jobs.begin(), jobs.begin() + start, jobs.end());
    resolving_ = true;
    // The worker only hands this on; the continuation uses it after checking that alive_ still
    // exists.
    std::weak_ptr<int> alive = alive_;
    resolver_.run([this, alive, jobs = std::move(jobs), misses = misses_, start,
                   total]() mutable -> SerialQueue::Continuation {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(resolveBudget);
        auto late = [&] { return std::chrono::steady_clock::now() > deadline; };
        int reached = 0;
        for (Resolution& job : jobs) {
            if (late())
                break;
            // Counted before the work, so a job cut short by the deadline counts as reached and
            // one slow item cannot hold up the rest in every pass.
            ++reached;
            if (!job.bookmark) {
                // An entry without a bookmark gets one while its item is still at the stored path,
                // so that a later move can be followed.
                if (exists(job.path))
                    job.newBookmark = Bookmark::create(job.path);
                continue;
            }
            // Taken before the search, so that a miss is recorded with the state the search began
            // from.
            const QByteArray stamp = Bookmark::searchStamp(*job.bookmark);
            if (auto miss = misses.find(*job.bookmark);
                miss != misses.end() && miss->second == stamp)
                continue;
            const auto found = Bookmark::resolve(*job.bookmark, late);
            if (!found) {
                // Running out of time does not show that the item is gone, so no miss is recorded.
                if (!late())
                    job.missed = stamp;
                continue;
            }
            const QString n = normalizePath(found->path);
            if (n != job.path && exists(n))
                job.newPath = n;
            if (found->stale)
                job.newBookmark = Bookmark::create(job.newPath.value_or(job.path));
        }
        // Jobs not reached are cut off, since resolved would take their empty results for finished
        // ones.
        jobs.resize(size_t(reached));
        return [this, alive, jobs = std::move(jobs), reached = start + reached, total] {
            if (alive.lock())
                resolved(jobs, reached, total);
        };
    });
}

void FolderStore::resolved(const std::vector<Resolution>& results, int reached, int total) {
    // Cleared first, or the refreshPaths call at the end would only set resolveAgain_ again.
    resolving_ = false;
    // Counted from the start of the unrotated list: starting at 3 of 5 and reaching one job gives
    // 4, and reaching two or more gives 0.
    resumeAt_ = reached >= total ? 0 : reached;
    bool changed = false;
    // An item found where another entry already is: the two are one item, one tile. The
    // entry there stays and keeps its bookmark, or takes this one.
    const auto mergedInto = [this](const QString& path, const QByteArray& bookmark) {
        const auto kept = std::find_if(folders_.begin(), folders_.end(),
                                       [&](const Folder& f) { return f.path == path; });
        if (kept == folders_.end())
            return false;
        if (!kept->bookmark)
            kept->bookmark = bookmark;
        return true;
    };
    for (const Resolution& r : results) {
        if (r.missed) {
            // A miss is set only on jobs that have a bookmark, so the dereference is valid.
            misses_[*r.bookmark] = *r.missed;
            continue;
        }
        if (r.bookmark)
            misses_.erase(*r.bookmark);
        if (r.path.isEmpty()) {
            // A stored bookmark without a path found its item: it is kept like any other.
            auto entry = std::find_if(unknown_.begin(), unknown_.end(), [&](const QVariant& v) {
                return v.toMap().value("bookmark") == *r.bookmark;
            });
            if (!r.newPath || entry == unknown_.end())
                continue;
            // Taken out of unknown_ before it joins folders_, or save would write the item twice.
            unknown_.erase(entry);
            if (!mergedInto(*r.newPath, r.newBookmark.value_or(*r.bookmark)))
                folders_.push_back({*r.newPath, r.newBookmark.value_or(*r.bookmark)});
            changed = true;
            continue;
        }
        // The list may have changed while the pass ran: only the same item is updated.
        auto it = std::find_if(folders_.begin(), folders_.end(), [&](const Folder& f) {
            return f.path == r.path && f.bookmark == r.bookmark;
        });
        if (it == folders_.end())
            continue;
        // Done before the entry takes its new path, or it would be found as its own duplicate and
        // erased. mergedInto adds and removes nothing, so the iterator stays valid.
        if (r.newPath && mergedInto(*r.newPath, r.newBookmark.value_or(*r.bookmark))) {
            folders_.erase(it);
            changed = true;
            continue;
        }
        if (r.newPath) {
            it->path = *r.newPath;
            changed = true;
        }
        if (r.newBookmark) {
            it->bookmark = r.newBookmark;
            changed = true;
        }
    }
    // One save covers the whole pass; a pass that changed nothing writes nothing and does not call
    // onChange.
    if (changed)
        save();
    // The flag is cleared before the new pass starts, so only another forced call leads to one
    // more.
    if (std::exchange(resolveAgain_, false))
        refreshPaths(true);
}

void FolderStore::save() {
    QVariantList list;
    for (const Folder& f : folders_) {
        QVariantMap dict{{"path", f.path}};
        // A name that is not UTF-8 cannot be written as text: its bytes go beside it.
        if (LocalPath::hasForeignBytes(f.path)) {
            // Replaces the "path" set above with a readable form, in which invalid bytes become
            // replacement characters; storedPath compares against this text on load.
            dict.insert("path", QString::fromUtf8(LocalPath::bytes(f.path)));
            dict.insert("pathBytes", LocalPath::bytes(f.path));
        }
        if (f.bookmark)
            dict.insert("bookmark", *f.bookmark);
        list << dict;
    }
    // Unusable entries go after the usable ones, so a stored [A, ?, B] is written back as [A, B,
    // ?].
    defaults_.set(key, list + unknown_);
    // Called last, so a listener that reads the defaults finds the new list.
    if (onChange)
        onChange();
}
