/*
 * Ties the dock together: stores, file manager, tags and search index report changes here, and the
 * controller turns them into tiles, panels and searches. start() makes the panel and view and
 * hooks the services; after that a change leads to reload(), which rebuilds the entries, updates
 * the view and lays the dock out. Edits of several steps go through edit() so that they end in one
 * reload. Tags are read on a queue and applied later, guarded by alive_. The destructor empties
 * the hooks again, because they point back at the controller.
 */
#include "dock/DockController.h"

#include "browser/FolderContents.h"
#include "browser/RowIcons.h"
#include "dock/DockControllerViewHost.h"
#include "dock/DockMover.h"
#include "dock/DockVisibility.h"
#include "dock/HoverLabel.h"
#include "groups/GroupStore.h"
#include "model/DockEntries.h"
#include "model/DockPlacement.h"
#include "model/FinderWatcher.h"
#include "model/FolderStore.h"
#include "model/Paths.h"
#include "model/Settings.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "platform/Trace.h"
#include "platform/Workspace.h"
#include "ports/FileActionsPort.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"
#include "tags/Toast.h"

#include <QApplication>
#include <QMenu>
#include <algorithm>

namespace {

// The search field's text as a query: spaces and tabs around it do not count.
QString trimmedQuery(const QString& text) {
    // Finds the part that counts: for "  ab " start stops at 2 and end at 4, which gives "ab". A
    // text of blanks alone ends with start equal to end, an empty query.
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [&text](qsizetype i) { return text[i] == u' ' || text[i] == u'\t'; };
    while (start < end && blank(start))
        ++start;
    while (end > start && blank(end - 1))
        --end;
    return text.mid(start, end - start);
}

} // namespace

class DockController::BrowserDock : public BrowserPort::Dock {
public:
    explicit BrowserDock(DockController& c) : c_(c) {}
    // The panel does not exist before start(), so the frame is empty until then.
    Rect dockFrame() const override { return c_.panel_ ? c_.panel_->frame() : Rect(); }
    DockEdge edge() const override { return c_.edge(); }
    QStringList keptPaths() const override { return c_.store_.paths(); }
    void setMenuOpen(bool open) override { c_.setMenuOpen(open); }
    void panelsChanged() override { c_.panelsChanged(); }

private:
    DockController& c_;
};

// What undoRemoval() needs to put a dragged-out tile back: its position among the folders, the
// entry itself and, for a group's tile, the group's contents.
struct DockController::Removal {
    int index = 0;
    FolderStore::Folder folder;
    // The group a group's tile stood for, which went with it.
    std::optional<GroupStore::Group> group;
};

DockController::DockController(const Services& s, PartsFactory makeParts,
                               const BrowserFactory& makeBrowser)
    : store_(s.store), finder_(s.finder), groups_(s.groups), defaults_(s.defaults), clock_(s.clock),
      desktop_(s.desktop), notes_(s.notes), tags_(s.tags), tagQueue_(s.tagQueue),
      idleQueue_(s.idleQueue), searchIndex_(s.searchIndex), workspace_(s.workspace),
      fileActions_(s.fileActions), makeParts_(std::move(makeParts)),
      mover_(std::make_unique<DockMover>(s.defaults, s.clock, s.desktop)),
      visibility_(std::make_unique<DockVisibility>(
          s.defaults, s.clock, s.desktop, *mover_,
          DockVisibility::Hooks{
              .willShow =
                  [this] {
                      // A hidden dock may not have been polled, so the paths and open folders are
                      // brought up to date before it appears.
                      store_.refreshPaths(false);
                      finder_.refresh();
                  },
              .shownChanged =
                  [this] {
                      updatePoll();
                      if (visibility_->isShown())
                          reload(false);
                  },
              .hiding =
                  [this] {
                      hideHoverLabel();
                      browser_->closeAll();
                      // With the field cleared, a search still under way no longer matches it, and
                      // runSearch() drops its results.
                      if (!view_->searchText().isEmpty())
                          view_->setSearchText(QString());
                  },
              // Typing into the dock, an empty search field included, keeps it in.
              .inUse =
                  [this] { return browser_->isAnyOpen() || searchActive() || hasKeyboard(); }})),
      ownIcons_(std::make_unique<RowIcons>(s.iconQueue,
                                           [this] {
                                               if (view_)
                                                   view_->refreshIcons();
                                           })),
      toast_(s.toast), viewHost_(std::make_unique<ViewHost>(*this)),
      browserDock_(std::make_unique<BrowserDock>(*this)), browser_(makeBrowser(*browserDock_)) {
    mover_->onEdgeChanged = [this] { Q_EMIT edgeChanged(); };
}

DockController::~DockController() {
    // Nothing scheduled or hooked may reach the controller once it is gone.
    for (WorkRef* work : {&pollTimer_, &searchWork_, &indexWork_, &renameWork_, &undoWork_})
        cancelWork(*work);
    for (int token : observers_)
        notes_.remove(token);
    // These go while the view and browser used by their callbacks still exist.
    visibility_.reset();
    ownIcons_.reset();
    // The view may still reach its host while it goes.
    panel_.reset();
    // The services may live on, and these callbacks hold a bare pointer to the controller, so they
    // are emptied here.
    desktop_.onPointer = nullptr;
    desktop_.onScreensChanged = nullptr;
    desktop_.onAppActivated = nullptr;
    desktop_.onVolumesChanged = nullptr;
    store_.onChange = nullptr;
    searchIndex_.onChange = nullptr;
    finder_.onChange = nullptr;
    finder_.onFileManagerChanged = nullptr;
    fileActions_.willLeave = nullptr;
    fileActions_.isOpenInFinder = nullptr;
    fileActions_.closeInFinder = nullptr;
}

Settings DockController::settings() const {
    return Settings(defaults_);
}

double DockController::thickness() const {
    return DockPlacement::thickness(settings().size());
}

void DockController::start() {
    // The constructor leaves panel and view unmade, so this has to run before the methods that use
    // them.
    Parts parts = makeParts_(*this);
    panel_ = std::move(parts.panel);
    view_ = parts.view;
    mover_->attach(*view_);
    visibility_->attach(*panel_, *view_);
    panel_->setFrame(Rect(0, 0, thickness(), 120));

    store_.onChange = [this] { storesChanged(); };
    fileActions_.willLeave = [this] { browser_->closeAll(); };
    // Says yes just when closing would be possible too: an open folder counts as not open while
    // the file manager cannot be told to close it.
    fileActions_.isOpenInFinder = [this](const QString& path) {
        return finder_.canClose() && finder_.openPaths().contains(path);
    };
    fileActions_.closeInFinder = [this](const QString& path) { finder_.close(path); };
    observers_.push_back(notes_.observe(Tags::changed, [this](const std::optional<QString>& path) {
        // One file changed: read it here, the rest comes from the background read.
        if (path) {
            const QList<Tag> found = Tags::readFile(*path, tags_.learned());
            tagCache_[*path] = std::vector<Tag>(found.begin(), found.end());
        }
        // Without a path the cache still holds the old tags at this point; the background read
        // that reload() starts replaces them and reloads again if they differ.
        reload(false);
        browser_->tagsChanged(path);
    }));
    observers_.push_back(notes_.observe(
        GroupStore::changed, [this](const std::optional<QString>&) { storesChanged(); }));
    // The defaults file was edited by hand: what every store holds comes from it again.
    observers_.push_back(notes_.observe(Defaults::didReload, [this](const std::optional<QString>&) {
        // The stores load first, since the reload in settingsChanged() and the comparison of
        // search roots both read from them.
        store_.load();
        groups_.load();
        tags_.forgetLearned();
        settingsChanged();
        rootsMayHaveChanged();
        Q_EMIT keptItemsChanged();
    }));
    searchIndex_.onChange = [this] {
        if (Trace::enabled())
            Trace::line(qPrintable(QStringLiteral("index: %1 items").arg(searchIndex_.count())));
        rerunSearch();
        // Once a run, over the first list crawled: it stands in for a walk of the folders. A
        // newer list while that pass waits or runs takes its place, so that the older list
        // is not held for it.
        if (searchIndex_.hasCrawled() && (!tagsDiscovered_ || tags_.isDiscovering())) {
            tagsDiscovered_ = true;
            tags_.discover(idleQueue_, searchIndex_.snapshot(), clock_.wallNow());
        }
    };
    // Recorded before the first index run is scheduled: a later change that leaves the roots alone
    // then does not push that run back.
    indexedRoots_ = searchRoots();
    scheduleIndex(2);
    finder_.onChange = [this] { reload(true); };
    finder_.onFileManagerChanged = [this] { updatePoll(); };
    desktop_.onPointer = [this](const PointerEvent& e) {
        // A press outside the dock is reported to its panel, and the browser hears of a left or
        // right press wherever it lands; other pointer events go just to visibility_.
        if (e.kind == PointerEvent::Kind::leftDown || e.kind == PointerEvent::Kind::rightDown) {
            if (panel_ && !panel_->frame().contains(e.point))
                panel_->pressedElsewhere();
            browser_->pointerPressed(e);
        }
        visibility_->pointerEvent(e);
    };
    desktop_.onScreensChanged = [this] { visibility_->screensChanged(); };
    desktop_.onAppActivated = [this] { appActivated(); };
    desktop_.onVolumesChanged = [this] { volumesChanged(); };
    updatePoll();

    // The tiles are built from these two, so both are refreshed before the first reload.
    store_.refreshPaths(true);
    finder_.refresh();
    reload(false);
    applyAutoHide();
}

bool DockController::pollWanted() const {
    // An unknown frontmost application is not the file manager, even when that one does not
    // run either. A dock shown for good (auto-hide off) is no reason: it would poll while the
    // user does nothing; the file manager's announcements and activations still reach it.
    const qint64 fileManager = finder_.fileManagerPid();
    return (visibility_->isShown() && settings().autoHide()) ||
           (fileManager != 0 && desktop_.frontmostPid() == fileManager);
}

// Brings the timer in line with pollWanted() and can be called as often as its inputs change: a
// running timer is kept, not restarted.
void DockController::updatePoll() {
    if (!pollWanted()) {
        cancelWork(pollTimer_);
        return;
    }
    if (pollTimer_)
        return;
    pollTimer_ = clock_.every(pollInterval, pollTolerance, [this] {
        // No window being active any more is no activation: the poll notices it itself.
        if (pollWanted())
            finder_.refresh();
        else
            cancelWork(pollTimer_);
    });
}

void DockController::appActivated() {
    finder_.refresh();
    reload(true);
    updatePoll();
}

void DockController::volumesChanged() {
    // Cached file icons are otherwise kept for good, and a path may lead to another file once
    // volumes change.
    iconCache_.clear();
    ownIcons_->refreshOwn();
    store_.refreshPaths(true);
    reload(true);
    // Rebuilt even if the list of roots is the same, because what lies under them may have come or
    // gone with a volume.
    scheduleIndex(5);
}

void DockController::reveal() {
    // Called up, it shows what the file manager has open now, polled or not.
    finder_.refresh();
    visibility_->reveal();
}

void DockController::hide() {
    visibility_->hide();
}

void DockController::applyAutoHide() {
    visibility_->applyAutoHide();
    updatePoll();
}

void DockController::panelsChanged() {
    visibility_->panelsChanged(browser_->isAnyOpen());
}

void DockController::relayout(bool animated) {
    visibility_->relayout(animated);
}

bool DockController::isShown() const {
    return visibility_->isShown();
}

DockEdge DockController::edge() const {
    return mover_->edge();
}

// Rebuilds the tiles from the stores, the file manager and the tag cache. It does not wait for
// tags: a path missing from the cache shows none at first, and refreshTags() reloads once they are
// read.
void DockController::reload(bool animated) {
    DockEntries::Sources sources;
    sources.kept = store_.paths();
    sources.openPaths = finder_.openPaths();
    sources.frontPath = finder_.frontPath();
    sources.showOpenFolders = settings().showOpenFolders();
    sources.groupItems = [this](const QString& id) {
        const std::optional<GroupStore::Group> g = groups_.group(id);
        return g ? g->items : QStringList();
    };
    // Reading attributes of many files can stall on a slow disk: never here.
    QStringList tagged;
    sources.readTags = [this, &tagged](const QString& path) {
        // Notes which paths the tiles asked about, so that the read afterwards covers just those.
        // The list is a local captured by reference, so this lambda must not be kept beyond
        // reload().
        tagged << path;
        const auto it = tagCache_.find(path);
        return it == tagCache_.end() ? std::vector<Tag>() : it->second;
    };
    view_->update(DockEntries::build(sources));
    relayout(animated);
    refreshTags(tagged);
}

// Reads the paths' tags on the queue, then compares them with the cache. A difference causes a
// reload, which calls this again; if the files have not changed meanwhile, the second read equals
// the cache and the circle ends.
void DockController::refreshTags(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    std::weak_ptr<int> alive = alive_;
    tagQueue_.run([this, alive, paths, learned = tags_.learned()]() -> SerialQueue::Continuation {
        // This part runs in the background on its own copies of the paths and learned colours; the
        // controller's members are touched in the continuation.
        std::map<QString, std::vector<Tag>> read;
        for (const QString& path : paths) {
            const QList<Tag> found = Tags::readFile(path, learned);
            read[path] = std::vector<Tag>(found.begin(), found.end());
        }
        return [this, alive, read = std::move(read)] {
            // The controller may have gone while the files were read.
            if (!alive.lock())
                return;
            bool changed = false;
            for (const auto& [path, tags] : read) {
                tags_.learn(QList<Tag>(tags.begin(), tags.end()));
                auto& cached = tagCache_[path];
                // Compared before the cache is overwritten. A new path without tags equals its
                // fresh empty entry and causes no reload.
                changed = changed || cached != tags;
                cached = tags;
            }
            if (changed)
                reload(false);
        };
    });
}

std::unique_ptr<QMenu> DockController::optionsMenu() {
    std::unique_ptr<QMenu> menu = optionsMenuProvider ? optionsMenuProvider() : nullptr;
    if (!menu)
        return nullptr;
    connect(menu.get(), &QMenu::aboutToShow, this, [this] { setMenuOpen(true); });
    connect(menu.get(), &QMenu::aboutToHide, this, [this] { setMenuOpen(false); });
    return menu;
}

void DockController::setEdge(DockEdge e) {
    if (e == mover_->edge())
        return;
    // Label and panels belong to the old edge, so they go before the edge changes.
    hideHoverLabel();
    browser_->closeAll();
    visibility_->dismiss();
    mover_->setEdge(e);
    if (settings().autoHide())
        visibility_->reveal();
    else
        visibility_->applyAutoHide();
}

void DockController::addItems(const std::function<QStringList()>& choose) {
    browser_->closeAll();
    const QStringList paths = choose();
    if (paths.isEmpty())
        return;
    keep(paths, -1);
    reveal();
}

QStringList DockController::keep(const QStringList& paths, int index) {
    QStringList normalized;
    for (const QString& p : paths)
        normalized << normalizePath(p);
    const int size = int(store_.folders().size());
    // An index out of range means the end: with 4 entries, −1 and 9 both become 4, while 2 stays
    // 2.
    store_.place(normalized, index < 0 || index > size ? size : index, false);
    return normalized;
}

void DockController::removeItems(const QStringList& paths) {
    // One edit for the whole list, so removing five items reloads the dock once.
    edit([&] {
        for (const QString& p : paths)
            store_.remove(normalizePath(p));
    });
}

void DockController::addSeparator() {
    store_.addSeparator(std::nullopt);
    reveal();
}

void DockController::newGroup() {
    const std::optional<QString> created = groups_.create(QStringLiteral("New Group"), {});
    if (!created)
        return;
    const QString id = *created;
    store_.append({"group:" + id});
    reveal();
    // Once the dock shows the new tile, its panel opens with the name ready to type.
    cancelWork(renameWork_);
    // The tile is looked up when the timer fires, not now, and the panel's frame is used if it is
    // not found. Of two groups made within 0.3 seconds the later one opens.
    renameWork_ = clock_.after(0.3, [this, id] {
        renameWork_.reset();
        const QString entry = QStringLiteral("group:") + id;
        browser_->toggleGroup(id, view_->tileRect(entry).value_or(panel_->frame()), true);
    });
}

void DockController::storesChanged() {
    // During an edit the change is just noted; edit() reports it once at the end.
    if (editing_ > 0) {
        editChanged_ = true;
        return;
    }
    reload(true);
    rootsMayHaveChanged();
    Q_EMIT keptItemsChanged();
}

// Runs several store changes as one. The inner block closes the defaults batch before the reload.
// Edits can nest: the inner one's call to storesChanged() finds editing_ still at 1 and sets the
// mark again, so the reload waits for the outermost edit.
void DockController::edit(const std::function<void()>& change) {
    {
        const Defaults::Batch batch(defaults_);
        ++editing_;
        change();
        --editing_;
    }
    if (std::exchange(editChanged_, false))
        storesChanged();
}

void DockController::itemsDropped(const QStringList& paths, int index, bool moved) {
    store_.place(paths, index, moved);
}

void DockController::itemsDroppedOnGroup(const QString& id, const QStringList& paths,
                                         bool fromDock) {
    edit([&] {
        // A tile leaves the dock only for a group that took it.
        if (!groups_.add(id, paths) || !fromDock)
            return;
        for (const QString& path : paths)
            if (store_.paths().contains(path))
                store_.remove(path);
    });
}

std::optional<QString> DockController::tileDroppedOnTile(const QString& target,
                                                         const QString& dragged) {
    std::optional<QString> id;
    edit([&] {
        // The group comes first because the tile's entry needs its id. If it cannot be made, the
        // dock stays as it was and the result is empty.
        if ((id = groups_.create(QStringLiteral("New Group"), {target, dragged})))
            store_.gather(target, dragged, QStringLiteral("group:") + *id);
    });
    return id;
}

std::optional<QString> DockController::newGroupWith(const QString& entry) {
    std::optional<QString> id;
    edit([&] {
        if ((id = groups_.create(QStringLiteral("New Group"), {entry})))
            store_.replace(entry, {QStringLiteral("group:") + *id});
    });
    return id;
}

void DockController::ungroup(const QString& entry) {
    const QString id = entry.mid(QStringLiteral("group:").size());
    // Copied before the group is deleted, because its items take the tile's place. With no such
    // group the tile is replaced by an empty list.
    const std::optional<GroupStore::Group> group = groups_.group(id);
    edit([&] {
        store_.replace(entry, group ? group->items : QStringList());
        groups_.deleteGroup(id);
    });
}

void DockController::addSeparatorAfter(const QString& entry) {
    store_.addSeparator(entry);
}

void DockController::removeFromDock(const QString& entry) {
    // Gone without an offer to undo, unlike a tile dragged out.
    store_.remove(entry);
}

void DockController::tileDraggedOut(const QString& entry, const QString& name) {
    const std::vector<FolderStore::Folder>& folders = store_.folders();
    const auto it = std::find_if(folders.begin(), folders.end(),
                                 [&](const FolderStore::Folder& f) { return f.path == entry; });
    if (it == folders.end())
        return;
    // Position and entry are copied before the removal, which could leave the iterator into the
    // store stale. Dragging B out of A, B, C notes index 1.
    auto removal = std::make_unique<Removal>(Removal{int(it - folders.begin()), *it, {}});
    if (const std::optional<QString> id = GroupStore::id(entry))
        removal->group = groups_.group(*id);
    edit([&] { store_.remove(entry); });
    // An earlier removal is overwritten here, so undo reaches back one step. It expires after
    // undoSeconds, the same time the toast is given.
    removal_ = std::move(removal);
    cancelWork(undoWork_);
    undoWork_ = clock_.after(undoSeconds, [this] {
        undoWork_.reset();
        removal_.reset();
    });
    toast_.show(QStringLiteral("Removed “%1” —").arg(name), undoSeconds,
                Toast::Action{QStringLiteral("Undo"), [this] { undoRemoval(); }});
}

bool DockController::undoRemoval() {
    if (!removal_)
        return false;
    // Taken out of the member first, so a second call finds nothing to undo.
    const std::unique_ptr<Removal> removal = std::move(removal_);
    cancelWork(undoWork_);
    // Only the offer goes: a newer message in the toast stays.
    if (toast_.text().endsWith(QStringLiteral("— Undo")))
        toast_.dismiss();
    edit([&] {
        // The group returns before its tile, inside one edit, so the single reload afterwards
        // finds both.
        if (const std::optional<QString> id = GroupStore::id(removal->folder.path);
            id && removal->group)
            groups_.restore(*id, *removal->group);
        store_.restore(removal->index, removal->folder);
    });
    return true;
}

bool DockController::fileManagerPermissionDenied() const {
    return finder_.permissionDenied();
}

QString DockController::fileManagerName() const {
    return workspace_.fileManagerName();
}

bool DockController::searchActive() const {
    // The text is not trimmed here: spaces alone count as a search in progress, though they start
    // no search.
    return !view_->searchText().isEmpty() && (panel_->isKeyWindow() || browser_->isAnyOpen());
}

bool DockController::internalDragActive() const {
    return visibility_->internalDragActive();
}

void DockController::setInternalDragActive(bool on) {
    visibility_->setInternalDragActive(on);
    if (on)
        hideHoverLabel();
}

bool DockController::menuOpen() const {
    return visibility_->menuOpen();
}

void DockController::setMenuOpen(bool on) {
    visibility_->setMenuOpen(on);
    if (on)
        hideHoverLabel();
}

HoverLabel& DockController::hoverLabel() {
    // Made on first use; hideHoverLabel() does not create one just to hide it.
    if (!hoverLabel_)
        hoverLabel_ = std::make_unique<HoverLabel>(desktop_);
    return *hoverLabel_;
}

void DockController::hideHoverLabel() {
    if (hoverLabel_)
        hoverLabel_->hide(nullptr);
}

DockViewHost& DockController::viewHost() {
    return *viewHost_;
}

void DockController::dragEntered() {
    visibility_->dragEntered();
}

void DockController::dragExited() {
    visibility_->dragExited();
}

void DockController::trackMove(Point from) {
    // What hangs on the dock's old position goes before the move starts. track() gets callbacks to
    // move to a screen and to ask for the present one, and its result decides whether the dock is
    // held afterwards.
    hideHoverLabel();
    browser_->closeAll();
    if (mover_->track(
            from, [this](const ScreenInfo& s) { visibility_->moveTo(s); },
            [this] { return visibility_->screen(); }))
        visibility_->holdAfterMove();
}

void DockController::trackMove(Point from, const std::function<std::optional<Point>()>& next) {
    hideHoverLabel();
    browser_->closeAll();
    if (mover_->track(
            from, next, [this](const ScreenInfo& s) { visibility_->moveTo(s); },
            [this] { return visibility_->screen(); }))
        visibility_->holdAfterMove();
}

void DockController::settingsChanged() {
    hideHoverLabel();
    browser_->closeAll();
    mover_->loadSettings();
    reload(false);
    applyAutoHide();
}

QStringList DockController::searchRoots() const {
    // Order counts when rootsMayHaveChanged() compares this list, so the same paths in another
    // order schedule a new index.
    return store_.itemPaths() + groups_.allItems();
}

void DockController::scheduleIndex(double seconds) {
    // A later call replaces the one waiting: start() asks for 2 seconds, and a volume change 1
    // second in moves the rebuild to second 6. The roots are read when the timer fires, so they
    // include changes made meanwhile.
    cancelWork(indexWork_);
    indexWork_ = clock_.after(seconds, [this] {
        indexWork_.reset();
        searchIndex_.rebuild(searchRoots());
    });
}

void DockController::rootsMayHaveChanged() {
    // A bookmark refreshed or a group renamed lists nothing new: putting the rebuild off for
    // it kept a first start's search waiting a second longer.
    QStringList roots = searchRoots();
    if (roots == indexedRoots_)
        return;
    // Noted at scheduling time, so further reports of the same roots do not restart the wait.
    indexedRoots_ = std::move(roots);
    scheduleIndex(3);
}

void DockController::searchFocused() {
    // A stale index is rebuilt at once when the user turns to the field, unless a build is already
    // running.
    if (searchIndex_.isStale() && !searchIndex_.isBuilding())
        searchIndex_.rebuild(searchRoots());
}

void DockController::searchPressed() {
    panel_->makeKeyWindow();
}

void DockController::searchChanged(const QString& text) {
    // Cancelled before the empty check, so clearing the field also stops a search still waiting.
    // While the user types, each change restarts the wait, and one search runs after a pause of
    // searchDebounce.
    cancelWork(searchWork_);
    const QString q = trimmedQuery(text);
    if (q.isEmpty()) {
        // A folder column stays; only search results go with the query.
        if (browser_->isSearch())
            browser_->closeAll();
        return;
    }
    searchWork_ = clock_.after(searchDebounce, [this, q] {
        searchWork_.reset();
        runSearch(q);
    });
}

void DockController::rerunSearch() {
    const QString q = trimmedQuery(view_->searchText());
    // Refreshes results already on show after the index has changed; it opens nothing by itself.
    if (!q.isEmpty() && browser_->isSearch())
        runSearch(q);
}

void DockController::runSearch(const QString& query) {
    // The results may arrive after the controller is gone; the weak pointer tells.
    std::weak_ptr<int> alive = alive_;
    searchIndex_.search(
        query, SearchIndex::defaultLimit,
        [this, alive, query](const std::vector<SearchItem>& items, int total) {
            // Results for a query the field no longer holds are stale.
            if (!alive.lock() || trimmedQuery(view_->searchText()) != query)
                return;
            if (Trace::enabled())
                Trace::line(qPrintable(QStringLiteral("search: %1: %2 matches, first %3")
                                           .arg(query)
                                           .arg(total)
                                           .arg(items.empty() ? QString() : items[0].path)));
            browser_->showSearch(query, items, total, view_->searchFieldRect());
        });
}

void DockController::focusSearch() {
    if (!settings().showSearch()) {
        // The field has to be in the view before it can be given the keyboard, hence the setting
        // and the reload first.
        settings().setShowSearch(true);
        reload(false);
    }
    reveal();
    panel_->makeKeyWindow();
    view_->focusSearchField();
}

void DockController::toggleKeyboard() {
    // A column or panel open beside the dock has the keyboard, or went with the last click
    // elsewhere.
    if (hasKeyboard() || (visibility_->isShown() && browser_->isAnyOpen()))
        letGo();
    else
        focusSearch();
}

void DockController::letGo() {
    hideHoverLabel();
    browser_->closeAll();
    if (!view_->searchText().isEmpty()) {
        // Setting the text from here is not reported as typing, so searchChanged() is called by
        // hand to cancel a waiting search.
        view_->setSearchText(QString());
        searchChanged(QString());
    }
    panel_->resignFirstResponder();
    panel_->resignKeyWindow();
    // With auto-hide off the dock stays and gives up just the keyboard.
    if (settings().autoHide())
        visibility_->hide();
}

bool DockController::hasKeyboard() const {
    // False before start(), while there is no panel.
    return panel_ && visibility_->isShown() && panel_->isKeyWindow();
}

void DockController::search(const QString& text) {
    focusSearch();
    // The field reports only what the user types.
    view_->setSearchText(text);
    searchChanged(text);
}

QIcon DockController::icon(const QString& path, bool available) {
    // Missing items are not cached: they get their real icon once they are back.
    if (!available)
        return workspace_.icon(path, false);
    // Packages and folders get their icons from ownIcons_, which is told which of the two it is;
    // for "/Apps/Foo.app" the name tested is "Foo.app".
    if (const bool package = FolderContents::isPackageName(path.section(u'/', -1));
        package || isFolder(path))
        return ownIcons_->icon(path, !package);
    // Plain files are asked for once and then kept until volumesChanged() empties the cache.
    auto cached = iconCache_.find(path);
    if (cached == iconCache_.end())
        cached = iconCache_.emplace(path, workspace_.icon(path, true)).first;
    return cached->second;
}
