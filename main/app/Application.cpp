#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/LoginItem.h"
#include "dock/DockParts.h"
#include "groups/GroupStore.h"
#include "model/FinderWatcher.h"
#include "model/FolderStore.h"
#include "platform/DBusFileManager.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/QtClock.h"
#include "platform/ThreadQueue.h"
#include "platform/Trace.h"
#include "platform/X11Desktop.h"
#include "tags/Tags.h"

#include <QCoreApplication>

struct Application::Parts {
    NotificationCenter notes;
    QtClock clock;
    // Outlives the defaults, whose last save at quit waits for the write under way.
    ThreadQueue defaultsQueue{QStringLiteral("com.mervane.edgeshelf.defaults")};
    Defaults defaults{Defaults::standardPath(), &notes, defaultsQueue};
    X11Desktop desktop;
    DBusFileManager bridge;
    ThreadQueue finderQueue{QStringLiteral("com.mervane.edgeshelf.finder")};
    FinderWatcher finder{bridge, finderQueue};
    ThreadQueue bookmarkQueue{QStringLiteral("com.mervane.edgeshelf.bookmarks")};
    FolderStore store{defaults, clock, bookmarkQueue};
    GroupStore groups{defaults, notes};
    // Declared before the tags so that, at quit, the tags go first and a discovery walk still
    // under way stops instead of holding up the queue's thread.
    ThreadQueue tagQueue{QStringLiteral("com.mervane.edgeshelf.tags")};
    Tags tags{defaults, notes};
    LoginItem login{defaults, LoginItem::standardEntryPath(),
                    QCoreApplication::applicationFilePath()};
    std::unique_ptr<AppDelegate> delegate;
};

Application::Application() = default;

Application::~Application() = default;

bool Application::claimInstance() {
    if (bus_.claim())
        return true;
    SessionBus::askRunningToReopen();
    return false;
}

void Application::start() {
    p_ = std::make_unique<Parts>();
    p_->store.deleteGroup = [this](const QString& id) { p_->groups.deleteGroup(id); };
    auto dock = std::make_unique<DockController>(
        p_->defaults, p_->clock, p_->desktop, p_->notes, p_->store, p_->groups, p_->finder,
        p_->tags, p_->tagQueue, DockParts::factory(p_->defaults, p_->clock));
    p_->delegate = std::make_unique<AppDelegate>(
        AppDelegate::Services{p_->defaults, p_->clock, p_->groups, p_->login}, std::move(dock));
    AppDelegate& d = *p_->delegate;
    bus_.onReopen = [&d] { d.applicationShouldHandleReopen(); };
    bus_.onShow = [&d] { d.showDock(); };
    bus_.onSettings = [&d] { d.showSettings(); };
    d.applicationDidFinishLaunching();
    Trace::line("launched");
}
