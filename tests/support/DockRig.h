#pragma once

#include "FakeBrowser.h"
#include "FakeDesktop.h"
#include "FakeDockPanel.h"
#include "FakeDockView.h"
#include "FakeFileActions.h"
#include "FakeFileManager.h"
#include "FakeGlobalShortcut.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "RecordingWorkspace.h"

#include "dock/DockController.h"
#include "groups/GroupStore.h"
#include "model/FinderWatcher.h"
#include "model/FolderStore.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"
#include "tags/Toast.h"

#include <QTemporaryDir>
#include <memory>

// Everything a dock controller needs, real stores over fake seams: in-memory defaults with
// the settings registered, a manual clock, a fake desktop, a file manager that does not run,
// a recording workspace and the real search index on manual queues.
struct DockRig {
    DockRig();

    // A controller (not started) whose panel and view are fakes; the view is `length` long.
    std::unique_ptr<DockController> makeController(double length = 400);
    std::unique_ptr<DockController> makeController(DockController::PartsFactory parts);

    NotificationCenter notes;
    Defaults defaults{&notes};
    ManualClock clock;
    Toast toast{clock};
    FakeDesktop desktop;
    ManualQueue bookmarkQueue;
    FolderStore store{defaults, clock, bookmarkQueue};
    GroupStore groups{defaults, notes};
    FakeFileManager fileManager;
    ManualQueue finderQueue;
    FinderWatcher finder{fileManager, finderQueue};
    RecordingWorkspace workspace;
    FakeFileActions fileActions;
    Tags tags{defaults, notes, [this] { workspace.beep(); }};
    ManualQueue tagQueue;
    // The custom icons of folders and bundles are looked up there.
    ManualQueue iconQueue;
    ManualQueue indexQueue;
    ManualQueue searchQueue;
    // The index's cache writes and tag discovery.
    ManualQueue idleQueue;
    // The index's cache file lives here, never in the user's cache.
    QTemporaryDir cacheDir;
    SearchIndex searchIndex{
        clock, {indexQueue, searchQueue, idleQueue}, cacheDir.filePath("search-list.txt")};
    // Held unless a test says otherwise; the app's delegate asks for it.
    FakeGlobalShortcut shortcut;
    std::unique_ptr<FakeDockView> view;
    FakeDockPanel* panel = nullptr;
    // The browser of the last controller made.
    FakeBrowser* browser = nullptr;
};
