#include "model/FolderStore.h"

#include "model/Paths.h"
#include "platform/Bookmark.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/LocalPath.h"

#include <QUuid>
#include <algorithm>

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
    if (bytes.typeId() != QMetaType::QByteArray || QString::fromUtf8(bytes.toByteArray()) != path)
        return path;
    return LocalPath::fromBytes(bytes.toByteArray());
}

} // namespace

FolderStore::FolderStore(Defaults& defaults, Clock& clock) : defaults_(defaults), clock_(clock) {
    const auto stored = defaults_.arrayForKey(key);
    if (!stored)
        return;
    for (const QVariant& item : *stored) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap dict = item.toMap();
        const QVariant path = dict.value("path");
        if (path.typeId() != QMetaType::QString)
            continue;
        const QVariant bookmark = dict.value("bookmark");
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

void FolderStore::append(const QStringList& paths) {
    place(paths, int(folders_.size()), false);
}

void FolderStore::place(const QStringList& paths, int index, bool indexIgnoresExisting) {
    int i = index;
    for (const QString& p : paths) {
        const QString n = normalizePath(p);
        auto it = std::find_if(folders_.begin(), folders_.end(),
                               [&](const Folder& f) { return f.path == n; });
        Folder folder;
        if (it != folders_.end()) {
            const int j = int(it - folders_.begin());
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

void FolderStore::addSeparator(const std::optional<QString>& after) {
    auto it = folders_.end();
    if (after) {
        auto found = std::find_if(folders_.begin(), folders_.end(),
                                  [&](const Folder& f) { return f.path == *after; });
        if (found != folders_.end())
            it = found + 1;
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    folders_.insert(it, Folder{"separator:" + id, std::nullopt});
    save();
}

void FolderStore::remove(const QString& path) {
    std::erase_if(folders_, [&](const Folder& f) { return f.path == path; });
    save();
    if (isGroup(path) && deleteGroup)
        deleteGroup(path.mid(6));
}

void FolderStore::refreshPaths(bool force) {
    const double now = clock_.now();
    if (!force && lastResolve_ && now - *lastResolve_ <= 10)
        return;
    lastResolve_ = now;
    bool changed = false;
    for (Folder& f : folders_) {
        if (isSeparator(f.path) || isGroup(f.path))
            continue;
        if (!f.bookmark) {
            if (exists(f.path)) {
                f.bookmark = Bookmark::create(f.path);
                changed = true;
            }
            continue;
        }
        const auto resolved = Bookmark::resolve(*f.bookmark);
        if (!resolved)
            continue;
        const QString n = normalizePath(resolved->path);
        if (n != f.path && exists(n)) {
            f.path = n;
            changed = true;
        }
        if (resolved->stale) {
            if (auto fresh = Bookmark::create(f.path)) {
                f.bookmark = fresh;
                changed = true;
            }
        }
    }
    if (changed)
        save();
}

void FolderStore::save() {
    QVariantList list;
    for (const Folder& f : folders_) {
        QVariantMap dict{{"path", f.path}};
        // A name that is not UTF-8 cannot be written as text: its bytes go beside it.
        if (LocalPath::hasForeignBytes(f.path)) {
            dict.insert("path", QString::fromUtf8(LocalPath::bytes(f.path)));
            dict.insert("pathBytes", LocalPath::bytes(f.path));
        }
        if (f.bookmark)
            dict.insert("bookmark", *f.bookmark);
        list << dict;
    }
    defaults_.set(key, list);
    if (onChange)
        onChange();
}
