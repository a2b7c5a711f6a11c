/*
 * Returns an icon straight away and improves on it later. own() gives the custom icon known so
 * far, or the plain one, and queues a look-up whose continuation stores the result and reports it
 * through changed_. `work` and `fresh` together keep rows that are painted over and over from
 * queueing the same look-up again.
 */
#include "browser/RowIcons.h"

#include "browser/FolderContents.h"
#include "platform/SerialQueue.h"
#include "platform/linux/CustomIcon.h"
#include "platform/linux/FileIcons.h"

#include <QMimeDatabase>
#include <QPixmap>

namespace {

// A theme name wins over an image. Nothing found gives a null icon, which own() takes as no custom
// icon.
QIcon iconOf(const std::optional<CustomIcon::Found>& found) {
    if (!found)
        return {};
    if (!found->themeName.isEmpty())
        return QIcon::fromTheme(found->themeName);
    return QIcon(QPixmap::fromImage(found->image));
}

} // namespace

RowIcons::RowIcons(SerialQueue& queue, std::function<void()> changed)
    : queue_(queue), changed_(std::move(changed)) {}

// The queued look-ups hold a bare `this`, so they are cancelled before the map goes.
RowIcons::~RowIcons() {
    for (auto& [path, own] : own_)
        cancelWork(own.work);
}

QIcon RowIcons::icon(const QString& path, bool isFolder) {
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool package = FolderContents::isPackageName(name);
    if (isFolder || package)
        return own(path, package);
    // Covers names without a dot (-1) and names whose only dot leads, such as ".profile" (0).
    if (dot <= 0)
        return FileIcons::icon(path, true);
    // Goes by the name alone; the file is not opened.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    auto found = byType_.find(type.name());
    if (found == byType_.end())
        found = byType_.emplace(type.name(), FileIcons::icon(name, false)).first;
    return found->second;
}

QIcon RowIcons::own(const QString& path, bool package) {
    Own& entry = own_[path];
    if (!entry.fresh && !entry.work)
        entry.work = queue_.run([this, path, package]() -> SerialQueue::Continuation {
            std::optional<CustomIcon::Found> found =
                package ? CustomIcon::bundle(path) : CustomIcon::folder(path);
            return [this, path, found = std::move(found)] {
                Own& e = own_[path];
                e.work.reset();
                e.fresh = true;
                const QIcon icon = iconOf(found);
                const bool had = e.icon.has_value();
                e.icon = icon.isNull() ? std::nullopt : std::optional(icon);
                // Also reports a custom icon that has gone, so the rows return to the plain one;
                // none before and none now needs no repaint.
                if (had || e.icon)
                    changed_();
            };
        });
    // The plain icon costs a look at the item: only when there is no custom one.
    return entry.icon ? *entry.icon : FileIcons::icon(path, true);
}

void RowIcons::refreshOwn() {
    for (auto& [path, own] : own_)
        own.fresh = false;
}
