#include "app/Application.h"

#include "actions/FileActions.h"
#include "app/Accessibility.h"
#include "app/AppDelegate.h"
#include "app/DockService.h"
#include "app/LoginItem.h"
#include "app/SettingsWindow.h"
#include "browser/BrowserPanel.h"
#include "dock/DockParts.h"
#include "groups/GroupStore.h"
#include "model/FinderWatcher.h"
#include "model/FolderStore.h"
#include "platform/Defaults.h"
#include "platform/Leftovers.h"
#include "platform/NotificationCenter.h"
#include "platform/Trace.h"
#include "platform/linux/DBusFileManager.h"
#include "platform/linux/DesktopBackend.h"
#include "platform/linux/DesktopColorScheme.h"
#include "platform/linux/FileIcons.h"
#include "platform/linux/FileThumbnailer.h"
#include "platform/linux/GioWorkspace.h"
#include "platform/linux/InstanceLock.h"
#include "platform/linux/PdfModule.h"
#include "platform/linux/QtClock.h"
#include "platform/linux/ThreadQueue.h"
#include "platform/linux/X11GlobalShortcut.h"
#include "preview/PreviewPanel.h"
#include "preview/QuickLook.h"
#include "preview/QuickLookWindow.h"
#include "search/SearchCache.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"
#include "tags/Toast.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>

struct Application::Parts {
    // Sets the light or dark palette before any window is made.
    DesktopColorScheme colours{QDBusConnection::sessionBus(), qEnvironmentVariable("GTK_THEME")};
    NotificationCenter notes;
    QtClock clock;
    // Desktop entries are read and marked trusted there.
    ThreadQueue launcherQueue{QStringLiteral("com.mervane.edgeshelf.launchers")};
    GioWorkspace workspace{clock, launcherQueue};
    // Outlives the defaults, whose last save at quit waits for the write under way.
    ThreadQueue defaultsQueue{QStringLiteral("com.mervane.edgeshelf.defaults")};
    Defaults defaults{Defaults::standardPath(), &notes, defaultsQueue};
    // X11's, or the native Wayland one (as chosen at start).
    std::unique_ptr<Desktop> desktopOwner = DesktopBackend::make();
    Desktop& desktop = *desktopOwner;
    // The keyboard's layout is read there for the global shortcut.
    ThreadQueue keysQueue{QStringLiteral("com.mervane.edgeshelf.keys")};
    X11GlobalShortcut shortcut{keysQueue};
    DBusFileManager bridge;
    ThreadQueue finderQueue{QStringLiteral("com.mervane.edgeshelf.finder")};
    FinderWatcher finder{bridge, finderQueue};
    ThreadQueue bookmarkQueue{QStringLiteral("com.mervane.edgeshelf.bookmarks")};
    FolderStore store{defaults, clock, bookmarkQueue};
    GroupStore groups{defaults, notes};
    // The dock's tiles' tags are read there.
    ThreadQueue tagQueue{QStringLiteral("com.mervane.edgeshelf.tags")};
    Tags tags{defaults, notes, [this] { workspace.beep(); }};
    // Declared before the index, which cancels its work on them when it goes.
    ThreadQueue indexQueue{QStringLiteral("com.mervane.edgeshelf.index")};
    ThreadQueue searchQueue{QStringLiteral("com.mervane.edgeshelf.search")};
    // The index's cache writes and tag discovery, when nothing else wants the processor. At
    // quit it goes before the tags and the index, and stops what it runs.
    ThreadQueue idleQueue{QStringLiteral("com.mervane.edgeshelf.idle"),
                          ThreadQueue::Priority::idle};
    SearchIndex searchIndex{
        clock, {indexQueue, searchQueue, idleQueue}, SearchCache::defaultPath()};
    // The one message on screen: the newest text replaces whatever shows.
    Toast toast{clock};
    FileActions fileActions{{workspace, store, tags, clock, toast}};
    // The browser's custom folder icons; outlives the browser, which cancels its work there.
    ThreadQueue iconQueue{QStringLiteral("com.mervane.edgeshelf.icons")};
    // Folders listed and sorted for the browser's columns, likewise.
    ThreadQueue listQueue{QStringLiteral("com.mervane.edgeshelf.listing")};
    LoginItem login{defaults, LoginItem::standardEntryPath(), LoginItem::runningCommand()};
    // Previews: PDFs on a queue of their own, other files' decoding, thumbnails.
    ThreadQueue pdfQueue{QStringLiteral("com.mervane.edgeshelf.pdf")};
    // Loaded with the first PDF opened (Poppler is most of a megabyte and pulls in more).
    PdfModule pdfModule{PdfModule::standardCandidates()};
    ThreadQueue previewQueue{QStringLiteral("com.mervane.edgeshelf.preview")};
    ThreadQueue thumbnailQueue{QStringLiteral("com.mervane.edgeshelf.thumbnails")};
    FileThumbnailer thumbnailer{
        thumbnailQueue, pdfModule,
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)};
    QuickLook quickLook{previewQueue};
    // Made on first use.
    std::unique_ptr<QuickLookWindow> viewer;
    std::unique_ptr<AppDelegate> delegate;
    // Made on first use; goes before the delegate, whose dock it works on.
    std::unique_ptr<SettingsWindow> settings;
    // The scripting interface; goes before the delegate it calls.
    std::unique_ptr<DockService> service;
};

Application::Application() = default;

Application::~Application() = default;

Application::Claim Application::claimInstance() {
    lock_ = std::make_unique<InstanceLock>(InstanceLock::standardPath());
    if (!lock_->error().isEmpty())
        std::fprintf(stderr, "tenvo-dock: cannot use the instance lock %s\n",
                     qPrintable(lock_->error()));
    // A process holding the name without the lock (started with another runtime folder) is
    // a running instance all the same.
    if (lock_->held() && bus_.claim())
        return Claim::first;
    const QString failure = SessionBus::askRunningToReopen();
    if (failure.isEmpty())
        return Claim::reopened;
    const QString who =
        lock_->holder() ? QStringLiteral(" (process %1)").arg(*lock_->holder()) : QString();
    std::fprintf(stderr,
                 "tenvo-dock: a running instance%s did not answer: %s.\n"
                 "Not starting a second dock on the same files; end the running one first.\n",
                 qPrintable(who), qPrintable(failure));
    return Claim::unanswered;
}

void Application::start() {
    Accessibility::install();
    FileIcons::chooseTheme();
    // Ours alone now that the instance lock is held: what a killed run was writing goes.
    Leftovers::removeTemporaries(Defaults::standardPath());
    Leftovers::removeTemporaries(SearchCache::defaultPath());
    p_ = std::make_unique<Parts>();
    p_->store.deleteGroup = [this](const QString& id) { p_->groups.deleteGroup(id); };
    p_->quickLook.onOpen = [p = p_.get()] {
        if (!p->viewer)
            p->viewer = std::make_unique<QuickLookWindow>(
                p->quickLook,
                PreviewView::Services{p->pdfQueue, p->pdfModule, p->previewQueue, p->workspace});
        p->viewer->open();
    };
    p_->fileActions.quickLook = [p = p_.get()](const QStringList& paths, int start) {
        if (paths.size() == 1)
            p->quickLook.show(paths.front());
        else
            p->quickLook.show(paths, start);
    };
    Parts& p = *p_;
    auto dock = std::make_unique<DockController>(
        DockController::Services{p.defaults, p.clock, p.desktop, p.notes, p.store, p.groups,
                                 p.finder, p.tags, p.tagQueue, p.idleQueue, p.searchIndex,
                                 p.workspace, p.fileActions, p.iconQueue, p.toast},
        DockParts::factory(p.defaults, p.clock, p.desktop), [&p](BrowserPort::Dock& dock) {
            return std::make_unique<BrowserPanel>(
                dock, BrowserPanel::Services{
                          p.clock, p.defaults, p.desktop, p.tags, p.searchIndex, p.iconQueue,
                          p.listQueue, p.groups, p.workspace, p.notes, p.fileActions,
                          std::make_unique<PreviewPanel>(PreviewPanel::Services{
                              p.clock, p.defaults, p.desktop, p.workspace, p.tags, p.thumbnailer,
                              p.pdfQueue, p.pdfModule, p.previewQueue, p.fileActions})});
        });
    p_->delegate =
        std::make_unique<AppDelegate>(AppDelegate::Services{p_->defaults, p_->clock, p_->login,
                                                            p_->toast, p_->notes, p_->shortcut},
                                      std::move(dock));
    AppDelegate& d = *p_->delegate;
    bus_.onReopen = [&d] { d.applicationShouldHandleReopen(); };
    bus_.onShow = [&d] { d.showDock(); };
    bus_.onSettings = [&d] { d.showSettings(); };
    d.showSettingsWindow = [p = p_.get(), &d] {
        if (!p->settings) {
            p->settings = std::make_unique<SettingsWindow>(SettingsWindow::Services{
                d.dock(), p->defaults, p->login, p->searchIndex, p->clock, p->notes, p->shortcut});
            p->settings->addFolder = [&d] { d.addFolder(); };
        }
        p->settings->present();
    };
    p_->service = std::make_unique<DockService>(
        bus_, DockService::Services{d, p_->defaults, p_->store, p_->groups});
    d.applicationDidFinishLaunching();
    Trace::line("launched");
}
