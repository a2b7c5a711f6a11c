/*
 * Turns one path or a ready list into the items the viewer pages through. A single path goes to
 * the listing queue, where siblings() reads the folder, and the continuation returned there stores
 * the result through open(); a ready list reaches open() directly. Both ways cancel a pending
 * listing first, so the latest request decides what is shown.
 */
#include "preview/QuickLook.h"

#include "browser/FolderContents.h"
#include "platform/SerialQueue.h"

#include <algorithm>

QuickLook::QuickLook(SerialQueue& listing) : listing_(listing) {}

QuickLook::~QuickLook() {
    // The queued work captures `this`, so it must not outlive the object.
    cancelWork(listingWork_);
}

std::pair<QStringList, int> QuickLook::siblings(const QString& path) {
    QStringList files;
    // For "/a.txt" the section is empty, hence the "/" below.
    const QString folder = path.section(u'/', 0, -2, QString::SectionIncludeLeadingSep);
    if (const auto rows = FolderContents::contents(folder.isEmpty() ? QStringLiteral("/") : folder))
        for (const FolderContents::Row& row : *rows)
            if (!row.isFolder)
                files << row.path;
    if (!files.contains(path))
        files.prepend(path);
    return {files, int(std::max<qsizetype>(0, files.indexOf(path)))};
}

void QuickLook::show(const QString& path) {
    cancelWork(listingWork_);
    listingWork_ = listing_.run([this, path]() -> SerialQueue::Continuation {
        return [this, found = siblings(path)] {
            listingWork_.reset();
            open(found.first, found.second);
        };
    });
}

void QuickLook::show(const QStringList& files, int start) {
    if (files.isEmpty())
        return;
    // A selection replaces a folder still being listed.
    cancelWork(listingWork_);
    open(files, std::clamp(start, 0, int(files.size()) - 1));
}

QString QuickLook::itemAt(int i) const {
    if (items_.isEmpty())
        return {};
    return items_.at(std::clamp(i, 0, int(items_.size()) - 1));
}

void QuickLook::open(QStringList items, int index) {
    items_ = std::move(items);
    index_ = index;
    if (onOpen)
        onOpen();
}
