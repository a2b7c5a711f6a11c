/*
 * Carries out what the user asks for files and folders, and builds the menus that offer it. A menu
 * starts as a list of FileMenuItems, which build turns into actions; a click comes back through
 * run or a submenu's own lambda to the same methods that callers use directly. Outside work goes
 * through s_.workspace, whose answers may arrive in callbacks that finish the step, as with
 * launcher trust and revealing. Opening, launching and sharing call leave before the other
 * application is asked for, while reveal waits for success.
 */
#include "actions/FileActions.h"

#include "actions/FilePayload.h"
#include "actions/LauncherDialog.h"
#include "actions/OpenWithDialog.h"
#include "model/FolderStore.h"
#include "model/Paths.h"
#include "platform/LauncherTrust.h"
#include "platform/Trace.h"
#include "tags/Toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>

namespace {

using Action = FileMenuItems::Action;

const QString noFileManager = QStringLiteral("No file manager is set up to open folders");

void putOnClipboard(std::unique_ptr<QMimeData> data) {
    // The clipboard owns the data and serves it until something else is copied.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

// QMenu hides its actions' tooltips unless told otherwise, so they are switched on here.
std::unique_ptr<QMenu> newMenu(const QString& title = {}) {
    auto menu = std::make_unique<QMenu>(title);
    menu->setToolTipsVisible(true);
    return menu;
}

} // namespace

FileActions::FileActions(Services services, TagMenu::Ask askTag)
    : s_(services), tagMenu_(services.tags, std::move(askTag)) {}

// Defaulted here and not in a header because destroying question_ and chooser_ needs the full
// dialog types included above.
FileActions::~FileActions() = default;

// The hook is optional: with willLeave unset, the action still goes ahead.
void FileActions::leave() {
    if (willLeave)
        willLeave();
}

void FileActions::open(const QString& path) {
    if (!exists(path)) {
        s_.workspace.beep();
        return;
    }
    // A desktop entry is an application to start once it is trusted; every other file,
    // executables included, goes to the application that opens its type.
    if (LauncherTrust::isLauncher(path) && !isFolder(path)) {
        // The decision comes in the callback, so open returns right after asking and must not fall
        // through to the code below, which would treat the launcher as a document. A folder whose
        // name looks like a launcher's has been kept out by the isFolder test.
        s_.workspace.inspectLauncher(path, [this](const Workspace::Launcher& launcher) {
            if (launcher.trusted)
                start(launcher.path);
            else
                ask(launcher);
        });
        return;
    }
    // Without an application for the type the desktop would do nothing at all.
    if (!s_.workspace.hasApplicationFor(path)) {
        // A folder gets a message, a file gets the application chooser. Neither path calls leave,
        // since nothing has been opened yet.
        if (isFolder(path))
            toast().show(noFileManager, 5);
        else
            chooseApplication(path);
        return;
    }
    leave();
    s_.workspace.open(path);
}

// Does not test trust itself: open calls it for a launcher found trusted, and ask once the user
// has agreed. A new caller has to settle that first.
void FileActions::start(const QString& launcher) {
    if (Trace::enabled())
        Trace::line(qPrintable(QStringLiteral("launch: ") + displayable(launcher)));
    leave();
    s_.workspace.launch(launcher);
}

void FileActions::ask(const Workspace::Launcher& launcher) {
    if (Trace::enabled())
        Trace::line(qPrintable(QStringLiteral("untrusted: ") + displayable(launcher.path)));
    // Replacing question_ destroys any earlier dialog, so at most one question exists at a time.
    question_ = std::make_unique<LauncherDialog>(launcher);
    // The path is copied because the dialog is answered after ask has returned, when the launcher
    // reference may be gone.
    question_->onTrust = [this, path = launcher.path] {
        s_.workspace.trustLauncher(path, [this, path](const QString& error) {
            // The user chose to run it: it starts even when the mark could not be kept.
            if (!error.isEmpty())
                toast().show(QStringLiteral("“%1” was started, but %2.")
                                 .arg(displayable(path.section(QLatin1Char('/'), -1)), error),
                             5);
            start(path);
        });
    };
    // The user came from one of our panels: bring the program forward with the question.
    question_->show();
    question_->raise();
    question_->activateWindow();
}

// The panels stay until the file manager has shown the items, so that a failure is told over
// them.
void FileActions::reveal(const QStringList& paths) {
    // Paths that have vanished are dropped: of three paths with one deleted, the other two are
    // still revealed. The beep is kept for when none is left.
    QStringList present;
    for (const QString& p : paths)
        if (exists(p))
            present << p;
    if (present.isEmpty()) {
        s_.workspace.beep();
        return;
    }
    s_.workspace.reveal(present, [this](bool shown) {
        if (shown)
            leave();
        else
            toast().show(noFileManager, 5);
    });
}

std::unique_ptr<QMenu> FileActions::menu(const QString& path, bool isFolder, bool kept, QWidget*) {
    FileMenuItems::One one{path, isFolder, kept, exists(path)};
    // The parameter isFolder hides the function of that name here, so the caller's word decides.
    // Without the isOpenInFinder hook no folder counts as closable.
    one.closable = isFolder && isOpenInFinder && isOpenInFinder(path);
    one.openWith = !isFolder && one.exists;
    one.quickLook = bool(quickLook);
    one.fileManager = s_.workspace.fileManagerName();
    return build(FileMenuItems::forOne(one));
}

std::unique_ptr<QMenu> FileActions::menu(const QStringList& paths, const QSet<QString>& kept,
                                         const QString& current, QWidget*) {
    // The files list starts empty and is filled below with the paths that are not browsable
    // folders, in their original order.
    FileMenuItems::Many many{paths,  kept, {}, bool(quickLook), s_.workspace.fileManagerName(),
                             current};
    for (const QString& p : paths)
        if (!isBrowsableFolder(p))
            many.files << p;
    return build(FileMenuItems::forMany(many));
}

std::unique_ptr<QMenu> FileActions::build(const std::vector<FileMenuItems::Item>& items) {
    auto menu = newMenu();
    for (const FileMenuItems::Item& item : items) {
        QAction* action = nullptr;
        switch (item.action) {
        case Action::separator:
            menu->addSeparator();
            // A separator has no title, state or icon, and action is still null, so the code after
            // the switch must be skipped.
            continue;
        case Action::openWith:
            // Submenus get the new menu as parent and are deleted with it. Taking front() requires
            // an Open With item to carry at least one path.
            action = menu->addMenu(openWithMenu(item.paths.front(), menu.get()));
            break;
        case Action::share:
            action = menu->addMenu(shareMenu(item.paths, menu.get()));
            break;
        case Action::tags:
            action = menu->addMenu(tagMenu_.menu(item.paths, menu.get()));
            break;
        default:
            // The item is copied into the lambda, since the list it came from may be destroyed
            // before the user clicks.
            action = menu->addAction(QString(), menu.get(), [this, item] { run(item); });
        }
        // For a submenu, action is its menuAction, so this text replaces the title the submenu was
        // created with.
        action->setText(item.title);
        action->setEnabled(item.enabled);
        if (!item.icon.isEmpty())
            action->setIcon(QIcon::fromTheme(item.icon));
    }
    if (Trace::enabled()) {
        QStringList titles;
        for (const FileMenuItems::Item& item : items)
            if (item.action != Action::separator)
                titles << item.title;
        Trace::line(qPrintable(QStringLiteral("file menu: ") + titles.join(QStringLiteral(" | "))));
    }
    return menu;
}

// Handles the plain entries; Open With, Share and tags have submenus whose actions carry their own
// handlers, so they never arrive here.
void FileActions::run(const FileMenuItems::Item& item) {
    const QStringList& paths = item.paths;
    switch (item.action) {
    case Action::open:
        for (const QString& p : paths)
            open(p);
        break;
    case Action::closeWindow:
        if (closeInFinder)
            closeInFinder(paths.front());
        break;
    case Action::quickLook:
        if (quickLook)
            quickLook(paths, item.start);
        break;
    case Action::reveal:
        reveal(paths);
        break;
    case Action::copyPath:
        copyPaths(paths);
        break;
    case Action::keep:
        s_.store.append(paths);
        break;
    default:
        break;
    }
}

QMenu* FileActions::openWithMenu(const QString& path, QWidget* parent) {
    const std::vector<FileMenuItems::OpenWith> entries =
        FileMenuItems::openWith(s_.workspace.appsFor(path), s_.workspace.defaultApp(path));
    auto* menu = new QMenu(QStringLiteral("Open With"), parent);
    for (const FileMenuItems::OpenWith& e : entries) {
        menu->addAction(e.app.icon, e.title, menu,
                        [this, id = e.app.id, path] { openWithApp(id, path); });
        // Sets the first entry apart when others follow. Three entries give entry, separator,
        // entry, entry, then the separator below and the chooser; a single entry gets just the one
        // below, and with none the chooser stands alone.
        if (menu->actions().size() == 1 && entries.size() > 1)
            menu->addSeparator();
    }
    if (!entries.empty())
        menu->addSeparator();
    menu->addAction(QStringLiteral("Other Application…"), menu,
                    [this, path] { chooseApplication(path); });
    return menu;
}

void FileActions::openWithApp(const QString& appId, const QString& path) {
    leave();
    s_.workspace.openWith(appId, {path});
}

void FileActions::chooseApplication(const QString& path) {
    const std::vector<Workspace::App> all = s_.workspace.allApps();
    // The dialog gets the bare file name: "/a/b.txt" gives "b.txt". A chooser still around from
    // before is destroyed by the assignment.
    chooser_ = std::make_unique<OpenWithDialog>(path.section(u'/', -1), s_.workspace.kind(path),
                                                s_.workspace.appsFor(path), all);
    chooser_->onChoose = [this, path](const QString& appId, bool remember) {
        // Remembering and opening are independent: the file is opened without waiting for the
        // default to be stored, and a failure to store it is just reported.
        if (remember)
            s_.workspace.setDefaultApp(appId, path, [this](const QString& error) {
                if (!error.isEmpty())
                    toast().show(QStringLiteral("The choice could not be kept: %1").arg(error), 5);
            });
        openWithApp(appId, path);
    };
    if (Trace::enabled())
        Trace::line(qPrintable(QStringLiteral("open with: %1 applications for %2")
                                   .arg(chooser_->list().count())
                                   .arg(displayable(path))));
    // The user came from one of our panels: bring the program forward with the list.
    chooser_->show();
    chooser_->raise();
    chooser_->activateWindow();
}

QMenu* FileActions::shareMenu(const QStringList& paths, QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("Share"), parent);
    menu->setToolTipsVisible(true);
    for (const ShareTargets::Found& found : ShareTargets::installed(s_.workspace)) {
        QAction* a = menu->addAction(found.app.icon, found.target.title, menu,
                                     [this, paths, found] { send(paths, found); });
        a->setToolTip(found.target.hint);
    }
    const std::vector<ShareTargets::Service> services = ShareTargets::services(s_.workspace, paths);
    // This separator is added only between two groups that both have entries.
    if (!services.empty() && !menu->isEmpty())
        menu->addSeparator();
    for (const ShareTargets::Service& service : services)
        menu->addAction(QIcon::fromTheme(service.icon), service.title, menu, [this, service] {
            leave();
            s_.workspace.run(service.program, service.arguments);
        });
    // With no targets and no services this separator comes first in the menu, where QMenu by
    // default does not draw it.
    menu->addSeparator();
    menu->addAction(ShareTargets::copyTitle(int(paths.size())), menu,
                    [this, paths] { copyFiles(paths); });
    return menu;
}

void FileActions::copyPaths(const QStringList& paths) {
    putOnClipboard(FilePayload::text(FileMenuItems::pathsText(paths)));
}

void FileActions::copyFiles(const QStringList& paths) {
    putOnClipboard(FilePayload::files(paths));
}

// The files go on the clipboard before the target is started, ready to be pasted there. A target
// with newEmail is opened with a mailto address carrying a subject made from the paths, the others
// are simply launched; the hint is shown in both cases.
void FileActions::send(const QStringList& paths, const ShareTargets::Found& to) {
    leave();
    copyFiles(paths);
    if (to.target.newEmail)
        s_.workspace.openWith(to.app.id,
                              {ShareTargets::mailto(ShareTargets::subject(s_.workspace, paths))});
    else
        s_.workspace.launch(to.app.id);
    toast().show(to.target.hint, 5);
}
