#pragma once

#include "FakeBrowser.h"
#include "FakeDesktop.h"
#include "FakeDockPanel.h"
#include "FakeDockView.h"
#include "FakeFileManager.h"
#include "ManualClock.h"
#include "ManualQueue.h"

#include "dock/DockController.h"
#include "groups/GroupStore.h"
#include "model/FinderWatcher.h"
#include "model/FolderStore.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "tags/Tags.h"

#include <memory>

// Everything a dock controller needs, real stores over fake seams: in-memory defaults with
// the settings registered, a manual clock, a fake desktop and a file manager that does not
// run.
struct DockRig {
    DockRig();

    // A controller (not started) whose panel and view are fakes; the view is `length` long.
    std::unique_ptr<DockController> makeController(double length = 400);
    std::unique_ptr<DockController> makeController(DockController::PartsFactory parts);

    NotificationCenter notes;
    Defaults defaults{&notes};
    ManualClock clock;
    FakeDesktop desktop;
    ManualQueue bookmarkQueue;
    FolderStore store{defaults, clock, bookmarkQueue};
    GroupStore groups{defaults, notes};
    FakeFileManager fileManager;
    ManualQueue finderQueue;
    FinderWatcher finder{fileManager, finderQueue};
    Tags tags{defaults, notes};
    ManualQueue tagQueue;
    std::unique_ptr<FakeDockView> view;
    FakeDockPanel* panel = nullptr;
    // The browser of the last controller made.
    FakeBrowser* browser = nullptr;
};
