#pragma once

#include "FakeBrowserDock.h"
#include "FakeDesktop.h"
#include "FakeFileActions.h"
#include "ManualClock.h"
#include "ManualQueue.h"
#include "RecordingWorkspace.h"

#include "browser/BrowserPanel.h"
#include "groups/GroupStore.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"

#include <QTemporaryDir>
#include <memory>

class PreviewPort;

// What a real browser needs, as fakes and manual queues, beside a dock on the right edge of
// one 1440 × 900 screen, with the settings registered.
struct BrowserRig {
    BrowserRig();

    // The browser's services around `preview`.
    BrowserPanel::Services services(std::unique_ptr<PreviewPort> preview);

    NotificationCenter notes;
    Defaults defaults{&notes};
    ManualClock clock;
    FakeDesktop desktop;
    Tags tags{defaults, notes, [] {}};
    GroupStore groups{defaults, notes};
    RecordingWorkspace workspace;
    ManualQueue indexQueue, searchQueue, idleQueue, iconQueue;
    // Folders' listings arrive when a test drains it.
    ManualQueue listQueue;
    QTemporaryDir cacheDir;
    SearchIndex searchIndex{
        clock, {indexQueue, searchQueue, idleQueue}, cacheDir.filePath("search-list.txt")};
    FakeFileActions fileActions;
    FakeBrowserDock dock;
};
