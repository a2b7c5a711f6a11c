/*
 * Builds the contents of the file menus as plain values, with no widgets. forOne and forMany
 * return items in display order, each with the paths it acts on, so whoever runs an item needs no
 * second look at the selection. What the menus depend on, such as whether a path exists, is kept
 * or can be previewed, comes in through One and Many. openWith orders and caps the applications of
 * the submenu.
 */
#include "actions/FileMenuItems.h"

#include <set>

namespace {

using Item = FileMenuItems::Item;
using Action = FileMenuItems::Action;

const QString shareIcon = QStringLiteral("document-send");
const QString tagIcon = QStringLiteral("tag");

Item separator() {
    return {Action::separator, QString(), true, {}};
}

} // namespace

std::vector<Item> FileMenuItems::forOne(const One& one) {
    // A missing path keeps its menu, with the items disabled, except that Share and Tags are left
    // out altogether.
    const bool e = one.exists;
    const QStringList subject{one.path};
    std::vector<Item> items;
    if (one.isFolder) {
        items.push_back({Action::open,
                         FileManagerTexts::text(FileManagerTexts::Id::openIn, one.fileManager), e,
                         subject});
        if (one.closable)
            items.push_back({Action::closeWindow, QStringLiteral("Close"), e, subject});
    } else {
        items.push_back({Action::open, QStringLiteral("Open"), e, subject});
        if (one.openWith)
            items.push_back({Action::openWith, QStringLiteral("Open With"), e, subject});
        if (one.quickLook)
            items.push_back(
                {Action::quickLook, QStringLiteral("Quick Look (full screen)"), e, subject});
    }
    items.push_back({Action::reveal, QStringLiteral("Show in Enclosing Folder"), e, subject});
    items.push_back({Action::copyPath, QStringLiteral("Copy Path"), e, subject});
    if (e) {
        items.push_back({Action::share, QStringLiteral("Share"), true, subject, shareIcon});
        items.push_back({Action::tags, QStringLiteral("Tags"), true, subject, tagIcon});
    }
    // The separator is added only together with Keep, so the menu of a kept item does not end in a
    // stray line.
    if (!one.kept) {
        items.push_back(separator());
        items.push_back({Action::keep, QStringLiteral("Keep in Dock"), e, subject});
    }
    return items;
}

std::vector<Item> FileMenuItems::forMany(const Many& many) {
    const QStringList& all = many.paths;
    const QString n = QString::number(all.size());
    std::vector<Item> items;
    items.push_back({Action::open, "Open " + n + " Items", true, all});
    // Quick Look gets `files`, not all paths, so `start` must be an index into `files`. With a
    // folder A and files b and c, opened on c, the paths are b and c and `start` is 1. Opened on
    // A, indexOf gives -1, which max raises to 0, the first file.
    if (many.quickLook && !many.files.isEmpty())
        items.push_back({Action::quickLook, QStringLiteral("Quick Look (full screen)"), true,
                         many.files, QString(),
                         int(std::max<qsizetype>(0, many.files.indexOf(many.current)))});
    items.push_back({Action::reveal,
                     FileManagerTexts::text(FileManagerTexts::Id::showIn, many.fileManager), true,
                     all});
    items.push_back({Action::copyPath, QStringLiteral("Copy Paths"), true, all});
    items.push_back({Action::share, "Share " + n + " Items", true, all, shareIcon});
    items.push_back({Action::tags, QStringLiteral("Tags"), true, all, tagIcon});
    // Keep works only on what the dock does not hold yet. For five paths with two kept the title
    // is "Keep 3 in Dock"; with none kept it is "Keep 5 Items in Dock"; with all kept both the
    // separator and the item are left out.
    QStringList outside;
    for (const QString& p : all)
        if (!many.kept.contains(p))
            outside << p;
    if (!outside.isEmpty()) {
        items.push_back(separator());
        const QString title = outside.size() == all.size()
                                  ? "Keep " + n + " Items in Dock"
                                  : "Keep " + QString::number(outside.size()) + " in Dock";
        items.push_back({Action::keep, title, true, outside});
    }
    return items;
}

std::vector<FileMenuItems::OpenWith>
FileMenuItems::openWith(const std::vector<Workspace::App>& apps,
                        const std::optional<Workspace::App>& defaultApp) {
    std::vector<Workspace::App> ordered;
    std::set<QString> seen;
    // The default's id goes into `seen` first, so the same application in `apps` is skipped below
    // instead of being listed twice.
    if (defaultApp) {
        ordered.push_back(*defaultApp);
        seen.insert(defaultApp->id);
    }
    for (const Workspace::App& app : apps)
        if (seen.insert(app.id).second)
            ordered.push_back(app);
    std::vector<OpenWith> out;
    for (const Workspace::App& app : ordered) {
        // The default counts towards the limit: with a default and 20 others, 14 of the others are
        // listed.
        if (int(out.size()) == openWithLimit)
            break;
        // Only a real default is called one; without it the first is just the first.
        const bool isDefault = out.empty() && defaultApp;
        out.push_back({app, isDefault ? app.name + " (default)" : app.name});
    }
    return out;
}

QString FileMenuItems::pathsText(const QStringList& paths) {
    return paths.join(QLatin1Char('\n'));
}
