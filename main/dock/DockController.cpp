#include "dock/DockController.h"

#include "dock/DockControllerViewHost.h"
#include "dock/DockLayout.h"
#include "dock/DragSteps.h"
#include "dock/HoverLabel.h"
#include "groups/GroupStore.h"
#include "model/DockEntries.h"
#include "model/DockPlacement.h"
#include "model/EdgeHit.h"
#include "model/FinderWatcher.h"
#include "model/FolderStore.h"
#include "model/Settings.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "platform/Trace.h"
#include "search/SearchIndex.h"
#include "tags/Tags.h"

#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <cmath>

namespace {

// The search field's text as a query: spaces and tabs around it do not count.
QString trimmedQuery(const QString& text) {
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

std::unique_ptr<QMenu> DockController::FileActions::menu(const QString& path, bool, bool,
                                                         QWidget*) {
    calls << "menu " + path;
    return std::make_unique<QMenu>();
}

class DockController::BrowserDock : public BrowserPort::Dock {
public:
    explicit BrowserDock(DockController& c) : c_(c) {}
    Rect dockFrame() const override { return c_.panel ? c_.panel->frame() : Rect(); }
    DockEdge edge() const override { return c_.edge; }
    QStringList keptPaths() const override { return c_.store.paths(); }
    void setMenuOpen(bool open) override { c_.setMenuOpen(open); }
    void panelsChanged() override { c_.panelsChanged(); }

private:
    DockController& c_;
};

DockController::DockController(Defaults& defaults, Clock& clock, Desktop& desktop,
                               NotificationCenter& notes, FolderStore& store, GroupStore& groups,
                               FinderWatcher& finder, Tags& tags, SerialQueue& tagQueue,
                               SearchIndex& searchIndex, Workspace& workspace,
                               PartsFactory makeParts, const BrowserFactory& makeBrowser)
    : store(store), finder(finder), groups(groups), defaults_(defaults), clock_(clock),
      desktop_(desktop), notes_(notes), tags_(tags), tagQueue_(tagQueue), searchIndex_(searchIndex),
      workspace_(workspace), makeParts_(std::move(makeParts)),
      viewHost_(std::make_unique<ViewHost>(*this)),
      browserDock_(std::make_unique<BrowserDock>(*this)), browser_(makeBrowser(*browserDock_)) {
    edge = settings().edge();
    along = settings().along();
    dragCountAtMouseDown = desktop_.dragChangeCount();
}

DockController::~DockController() {
    // Nothing scheduled or hooked may reach the controller once it is gone.
    for (WorkRef* work :
         {&dwellWork, &visibleTimer, &buttonTimer, &pollTimer, &searchWork, &indexWork})
        cancelWork(*work);
    for (int token : observers_)
        notes_.remove(token);
    // The view may still reach its host while it goes.
    panel.reset();
    desktop_.onPointer = nullptr;
    desktop_.onScreensChanged = nullptr;
    desktop_.onAppActivated = nullptr;
    desktop_.onVolumesChanged = nullptr;
    store.onChange = nullptr;
    searchIndex_.onChange = nullptr;
    finder.onChange = nullptr;
    finder.onFileManagerChanged = nullptr;
}

Settings DockController::settings() const {
    return Settings(defaults_);
}

double DockController::thickness() const {
    return DockPlacement::thickness(settings().size());
}

void DockController::start() {
    Parts parts = makeParts_(*this);
    panel = std::move(parts.panel);
    dockView = parts.view;
    panel->setFrame(Rect(0, 0, thickness(), 120));

    store.onChange = [this] {
        reload(true);
        scheduleIndex(3);
    };
    fileActions.willLeave = [this] { browser_->closeAll(); };
    fileActions.isOpenInFinder = [this](const QString& path) {
        return finder.openPaths().contains(path);
    };
    fileActions.closeInFinder = [this](const QString& path) { finder.close(path); };
    observers_.push_back(notes_.observe(Tags::changed, [this](const std::optional<QString>& path) {
        // One file changed: read it here, the rest comes from the background read.
        if (path) {
            const QList<Tag> found = Tags::readFile(*path, tags_.learned());
            tagCache_[*path] = std::vector<Tag>(found.begin(), found.end());
        }
        reload(false);
        browser_->tagsChanged(path);
    }));
    tags_.discover(tagQueue_, searchRoots());
    observers_.push_back(notes_.observe(GroupStore::changed, [this](const std::optional<QString>&) {
        reload(true);
        scheduleIndex(3);
    }));
    // The defaults file was edited by hand: what every store holds comes from it again.
    observers_.push_back(notes_.observe(Defaults::didReload, [this](const std::optional<QString>&) {
        store.load();
        groups.load();
        tags_.forgetLearned();
        settingsChanged();
        scheduleIndex(3);
    }));
    searchIndex_.onChange = [this] {
        if (Trace::enabled())
            Trace::line(qPrintable(QStringLiteral("index: %1 items").arg(searchIndex_.count())));
        rerunSearch();
    };
    scheduleIndex(2);
    finder.onChange = [this] { reload(true); };
    finder.onFileManagerChanged = [this] { updatePoll(); };
    desktop_.onPointer = [this](const PointerEvent& e) { pointerEvent(e); };
    desktop_.onScreensChanged = [this] { screensChanged(); };
    desktop_.onAppActivated = [this] { appActivated(); };
    desktop_.onVolumesChanged = [this] { volumesChanged(); };
    updatePoll();

    store.refreshPaths(true);
    finder.refresh();
    reload(false);
    applyAutoHide();
}

bool DockController::pollWanted() const {
    // An unknown frontmost application is not the file manager, even when that one does not
    // run either.
    const qint64 fileManager = finder.fileManagerPid();
    return isShown || (fileManager != 0 && desktop_.frontmostPid() == fileManager);
}

void DockController::updatePoll() {
    if (!pollWanted()) {
        cancelWork(pollTimer);
        return;
    }
    if (pollTimer)
        return;
    pollTimer = clock_.every(pollInterval, pollTolerance, [this] {
        // No window being active any more is no activation: the poll notices it itself.
        if (pollWanted())
            finder.refresh();
        else
            cancelWork(pollTimer);
    });
}

void DockController::pointerEvent(const PointerEvent& e) {
    if (e.kind == PointerEvent::Kind::leftDown) {
        browser_->pointerPressed(e.point);
        dragCountAtMouseDown = desktop_.dragChangeCount();
        startButtonWatch();
    } else if (e.kind == PointerEvent::Kind::rightDown) {
        browser_->pointerPressed(e.point);
    } else {
        check(e.point, e.leftHeld);
    }
}

void DockController::appActivated() {
    finder.refresh();
    reload(true);
    updatePoll();
}

void DockController::volumesChanged() {
    iconCache.clear();
    store.refreshPaths(true);
    reload(true);
    scheduleIndex(5);
}

void DockController::show(const ScreenInfo& on, std::optional<double> hold) {
    cancelDwell();
    leftAt.reset();
    holdUntil = hold ? std::optional(clock_.now() + *hold) : std::nullopt;
    // A repeated reveal on the same screen only renews the hold and the leave timer.
    if (isShown && screen && screen->frame == on.frame)
        return;
    const bool wasShown = isShown;
    // Reloading lays the panel out on the new screen at once; a dock moving between screens
    // glides there from where it was instead.
    const Rect from = panel->frame();
    screen = on;
    enteredSinceShow = false;
    store.refreshPaths(false);
    finder.refresh();
    isShown = true;
    updatePoll();
    reload(false);
    const Rect target = targetFrame(on);
    if (wasShown) {
        panel->setFrame(from);
    } else {
        panel->setFrame(slidOut(target));
        panel->setAlpha(0);
    }
    dockView->layoutItems(false);
    panel->orderFrontRegardless();
    panel->animateTo(target, 1, showDuration, Easing::easeOut, nullptr);
    cancelWork(visibleTimer);
    visibleTimer = clock_.every(visibleInterval, 0, [this] {
        if (isShown)
            evaluateHide(desktop_.pointerLocation());
    });
}

void DockController::reveal() {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    if (screens.empty())
        return;
    const Point p = desktop_.pointerLocation();
    // Without a screen under the pointer the first screen stands in for the main one.
    auto under = std::find_if(screens.begin(), screens.end(),
                              [p](const ScreenInfo& s) { return s.frame.contains(p); });
    show(under != screens.end() ? *under : screens.front(), revealHold);
}

void DockController::hide() {
    if (!isShown)
        return;
    isShown = false;
    leftAt.reset();
    hideHoverLabel();
    browser_->closeAll();
    if (!dockView->searchText().isEmpty())
        dockView->setSearchText(QString());
    panel->resignFirstResponder();
    cancelWork(visibleTimer);
    updatePoll();
    panel->animateTo(slidOut(panel->frame()), 0, hideDuration, Easing::easeIn, [this] {
        if (!isShown)
            panel->orderOut();
    });
}

Rect DockController::slidOut(const Rect& frame) const {
    Rect r = frame;
    switch (edge) {
    case DockEdge::left:
        r.origin.x -= DockPlacement::slide;
        break;
    case DockEdge::right:
        r.origin.x += DockPlacement::slide;
        break;
    case DockEdge::bottom:
        r.origin.y -= DockPlacement::slide;
        break;
    case DockEdge::top:
        r.origin.y += DockPlacement::slide;
        break;
    }
    return r;
}

void DockController::applyAutoHide() {
    if (!settings().autoHide()) {
        if (auto first = firstScreen())
            show(*first, std::nullopt);
    } else if (isShown) {
        evaluateHide(desktop_.pointerLocation());
    }
}

bool DockController::fileDragUnderWay() const {
    return desktop_.dragChangeCount() != dragCountAtMouseDown && desktop_.dragHasFiles();
}

void DockController::check(Point p, bool leftHeld) {
    if (isShown) {
        evaluateHide(p);
        return;
    }
    const Settings s = settings();
    if (!s.autoHide()) {
        cancelDwell();
        return;
    }
    const std::vector<ScreenInfo> screens = desktop_.screens();
    const std::optional<EdgeHit> hit = edgeHit(p, screens);
    if (!hit) {
        cancelDwell();
        return;
    }
    double delay = hit->seam ? s.seamDelay() : s.revealDelay();
    if (leftHeld) {
        // A held button only brings the dock in for files dragged to it, never for a window
        // or a selection being dragged.
        if (!fileDragUnderWay()) {
            cancelDwell();
            return;
        }
        if (!hit->seam) {
            if (auto target = screenWithFrame(screens, hit->screen))
                show(*target, std::nullopt);
            return;
        }
        delay = s.seamDelay();
    }
    const std::optional<ScreenInfo> target = screenWithFrame(screens, hit->screen);
    if (!target)
        return;
    if (delay == 0) {
        show(*target, std::nullopt);
        return;
    }
    // Moving along the edge keeps the dwell that is already running for this screen.
    if (dwellWork && dwellFrame && *dwellFrame == hit->screen)
        return;
    cancelDwell();
    dwellFrame = hit->screen;
    const Rect frame = hit->screen;
    dwellWork = clock_.after(delay, [this, frame] { dwellFired(frame); });
}

void DockController::dwellFired(const Rect& frame) {
    dwellWork.reset();
    if (isShown)
        return;
    const std::vector<ScreenInfo> screens = desktop_.screens();
    const std::optional<EdgeHit> hit = edgeHit(desktop_.pointerLocation(), screens);
    if (!hit || !(hit->screen == frame))
        return;
    if (desktop_.leftButtonHeld() && !fileDragUnderWay())
        return;
    if (auto target = screenWithFrame(screens, frame))
        show(*target, std::nullopt);
}

void DockController::cancelDwell() {
    cancelWork(dwellWork);
    dwellFrame.reset();
}

void DockController::startButtonWatch() {
    cancelWork(buttonTimer);
    buttonTimer = clock_.every(buttonInterval, 0, [this] {
        const bool held = desktop_.leftButtonHeld();
        if (!held)
            cancelWork(buttonTimer);
        check(desktop_.pointerLocation(), held);
    });
}

void DockController::evaluateHide(Point p) {
    if (!isShown)
        return;
    Rect zone = panel->frame().insetBy(-zoneMargin, -zoneMargin);
    if (screen) {
        // The zone reaches just past the screen's edge on the dock's side, so a pointer
        // pushed against that edge counts as inside.
        const Rect& s = screen->frame;
        const double beyond = EdgeHit::overshoot + 1;
        switch (edge) {
        case DockEdge::left:
            zone = Rect(s.minX() - beyond, zone.minY(), zone.maxX() - (s.minX() - beyond),
                        zone.height());
            break;
        case DockEdge::right:
            zone = Rect(zone.minX(), zone.minY(), s.maxX() + beyond - zone.minX(), zone.height());
            break;
        case DockEdge::bottom:
            zone = Rect(zone.minX(), s.minY() - beyond, zone.width(),
                        zone.maxY() - (s.minY() - beyond));
            break;
        case DockEdge::top:
            zone = Rect(zone.minX(), zone.minY(), zone.width(), s.maxY() + beyond - zone.minY());
            break;
        }
    }
    if (zone.contains(p)) {
        enteredSinceShow = true;
        leftAt.reset();
        return;
    }
    if (!settings().autoHide() || internalDragActive_ || externalDragInside || menuOpen_ ||
        movingDock || browser_->isAnyOpen() || searchActive()) {
        leftAt.reset();
        return;
    }
    const double now = clock_.now();
    if (holdUntil && !enteredSinceShow && now < *holdUntil)
        return;
    if (!leftAt)
        leftAt = now;
    else if (now - *leftAt > settings().hideDelay())
        hide();
}

void DockController::panelsChanged() {
    leftAt.reset();
    if (browser_->isAnyOpen())
        return;
    if (isShown)
        evaluateHide(desktop_.pointerLocation());
}

void DockController::relayout(bool animated) {
    const std::optional<ScreenInfo> s = screen ? screen : firstScreen();
    if (!s)
        return;
    const Rect frame = targetFrame(*s);
    if (isShown) {
        if (animated)
            panel->animateTo(frame, 1, showDuration, Easing::easeInOut, nullptr);
        else
            panel->setFrame(frame);
    }
    dockView->layoutItems(animated && isShown);
}

void DockController::screensChanged() {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    if (screen) {
        // The same output keeps the dock, with its new geometry; a vanished one hands it to
        // the first screen.
        auto same = std::find_if(screens.begin(), screens.end(),
                                 [this](const ScreenInfo& s) { return s.id == screen->id; });
        screen = same != screens.end() ? std::optional(*same) : firstScreen();
    }
    if (!settings().autoHide())
        screen = firstScreen();
    relayout(false);
}

Rect DockController::targetFrame(const ScreenInfo& on) const {
    return DockPlacement::frame(on.visibleFrame, edge, along, anchorStart, thickness(),
                                [this](double maxLength) { return dockView->fit(maxLength); });
}

std::optional<EdgeHit> DockController::edgeHit(Point p,
                                               const std::vector<ScreenInfo>& screens) const {
    std::vector<Rect> frames;
    frames.reserve(screens.size());
    for (const ScreenInfo& s : screens)
        frames.push_back(s.frame);
    return EdgeHit::find(p, frames, edge);
}

std::optional<ScreenInfo> DockController::screenWithFrame(const std::vector<ScreenInfo>& screens,
                                                          const Rect& frame) {
    for (const ScreenInfo& s : screens)
        if (s.frame == frame)
            return s;
    return std::nullopt;
}

std::optional<ScreenInfo> DockController::firstScreen() const {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    if (screens.empty())
        return std::nullopt;
    return screens.front();
}

void DockController::reload(bool animated) {
    DockEntries::Sources sources;
    sources.kept = store.paths();
    sources.openPaths = finder.openPaths();
    sources.frontPath = finder.frontPath();
    sources.showOpenFolders = settings().showOpenFolders();
    sources.groupItems = [this](const QString& id) {
        const std::optional<GroupStore::Group> g = groups.group(id);
        return g ? g->items : QStringList();
    };
    // Reading attributes of many files can stall on a slow disk: never here.
    QStringList tagged;
    sources.readTags = [this, &tagged](const QString& path) {
        tagged << path;
        const auto it = tagCache_.find(path);
        return it == tagCache_.end() ? std::vector<Tag>() : it->second;
    };
    dockView->update(DockEntries::build(sources));
    relayout(animated);
    refreshTags(tagged);
}

void DockController::refreshTags(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    std::weak_ptr<int> alive = alive_;
    tagQueue_.run([this, alive, paths, learned = tags_.learned()]() -> SerialQueue::Continuation {
        std::map<QString, std::vector<Tag>> read;
        for (const QString& path : paths) {
            const QList<Tag> found = Tags::readFile(path, learned);
            read[path] = std::vector<Tag>(found.begin(), found.end());
        }
        return [this, alive, read = std::move(read)] {
            if (!alive.lock())
                return;
            bool changed = false;
            for (const auto& [path, tags] : read) {
                tags_.learn(QList<Tag>(tags.begin(), tags.end()));
                auto& cached = tagCache_[path];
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
    if (e == edge)
        return;
    hideHoverLabel();
    browser_->closeAll();
    cancelDwell();
    if (isShown) {
        isShown = false;
        cancelWork(visibleTimer);
        updatePoll();
        panel->orderOut();
    }
    edge = e;
    along = 0.5;
    settings().setEdge(e);
    settings().setAlong(0.5);
    anchorStart.reset();
    dockView->edgeChanged();
    if (settings().autoHide())
        reveal();
    else if (auto first = firstScreen())
        show(*first, std::nullopt);
}

bool DockController::searchActive() const {
    return !dockView->searchText().isEmpty() && (panel->isKeyWindow() || browser_->isAnyOpen());
}

void DockController::setInternalDragActive(bool on) {
    internalDragActive_ = on;
    if (on)
        hideHoverLabel();
}

void DockController::setMenuOpen(bool on) {
    menuOpen_ = on;
    if (on)
        hideHoverLabel();
}

HoverLabel& DockController::hoverLabel() {
    if (!hoverLabel_)
        hoverLabel_ = std::make_unique<HoverLabel>();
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
    externalDragInside = true;
    if (!anchorStart && isShown) {
        const Rect f = panel->frame();
        anchorStart = DockEdges::vertical(edge) ? f.maxY() : f.minX();
    }
}

void DockController::dragExited() {
    externalDragInside = false;
    // A drag of one of the dock's own tiles keeps the anchor until it ends.
    if (!internalDragActive_)
        anchorStart.reset();
    relayout(true);
}

void DockController::trackMove(Point from) {
    DragSteps steps(clock_, desktop_);
    trackMove(from, [&]() -> std::optional<Point> {
        if (!steps.next())
            return std::nullopt;
        return desktop_.pointerLocation();
    });
}

void DockController::trackMove(Point from, const std::function<std::optional<Point>()>& next) {
    movingDock = true;
    hideHoverLabel();
    browser_->closeAll();
    bool moved = false;
    while (const std::optional<Point> p = next()) {
        if (!moved && std::hypot(p->x - from.x, p->y - from.y) < moveThreshold)
            continue;
        moved = true;
        moveStep(*p);
    }
    movingDock = false;
    if (!moved)
        return;
    settings().setEdge(edge);
    settings().setAlong(along);
    holdUntil = clock_.now() + moveHold;
    enteredSinceShow = false;
    leftAt.reset();
}

void DockController::moveStep(Point p) {
    const std::vector<ScreenInfo> screens = desktop_.screens();
    auto under = std::find_if(screens.begin(), screens.end(),
                              [p](const ScreenInfo& s) { return s.frame.contains(p); });
    const std::optional<ScreenInfo> s = under != screens.end() ? std::optional(*under) : screen;
    if (!s)
        return;
    const Rect& v = s->visibleFrame;
    const DockEdge e = DockPlacement::nearestEdge(p, v);
    if (e != edge) {
        edge = e;
        dockView->edgeChanged();
    }
    screen = s;
    const bool vertical = DockEdges::vertical(e);
    const double length =
        dockView->fit((vertical ? v.height() : v.width()) - DockPlacement::fitMargin);
    along = DockPlacement::along(p, e, v, length, DockLayout::gripLen);
    // The frame is clamped into the screen; the stored fraction describes where the dock
    // really is, not the pointer.
    const Rect frame = targetFrame(*s);
    along =
        vertical ? (frame.midY() - v.minY()) / v.height() : (frame.midX() - v.minX()) / v.width();
    relayout(false);
}

void DockController::settingsChanged() {
    hideHoverLabel();
    browser_->closeAll();
    if (settings().edge() != edge) {
        edge = settings().edge();
        dockView->edgeChanged();
    }
    along = settings().along();
    reload(false);
    applyAutoHide();
}

QStringList DockController::searchRoots() const {
    return store.itemPaths() + groups.allItems();
}

void DockController::scheduleIndex(double seconds) {
    cancelWork(indexWork);
    indexWork = clock_.after(seconds, [this] {
        indexWork.reset();
        searchIndex_.rebuild(searchRoots());
    });
}

void DockController::searchFocused() {
    if (searchIndex_.isStale() && !searchIndex_.isBuilding())
        searchIndex_.rebuild(searchRoots());
}

void DockController::searchChanged(const QString& text) {
    cancelWork(searchWork);
    const QString q = trimmedQuery(text);
    if (q.isEmpty()) {
        // A folder column stays; only search results go with the query.
        if (browser_->isSearch())
            browser_->closeAll();
        return;
    }
    searchWork = clock_.after(searchDebounce, [this, q] {
        searchWork.reset();
        runSearch(q);
    });
}

void DockController::rerunSearch() {
    const QString q = trimmedQuery(dockView->searchText());
    if (!q.isEmpty() && browser_->isSearch())
        runSearch(q);
}

void DockController::runSearch(const QString& query) {
    std::weak_ptr<int> alive = alive_;
    searchIndex_.search(
        query, SearchIndex::defaultLimit,
        [this, alive, query](const std::vector<SearchItem>& items, int total) {
            // Results for a query the field no longer holds are stale.
            if (!alive.lock() || trimmedQuery(dockView->searchText()) != query)
                return;
            if (Trace::enabled())
                Trace::line(qPrintable(QStringLiteral("search: %1: %2 matches, first %3")
                                           .arg(query)
                                           .arg(total)
                                           .arg(items.empty() ? QString() : items[0].path)));
            browser_->showSearch(query, items, total, dockView->searchFieldRect());
        });
}

void DockController::focusSearch() {
    if (!settings().showSearch()) {
        settings().setShowSearch(true);
        reload(false);
    }
    reveal();
    panel->makeKeyWindow();
    dockView->focusSearchField();
}

QIcon DockController::icon(const QString& path, bool available) {
    // Missing items are not cached: they get their real icon once they are back.
    if (!available)
        return workspace_.icon(path, false);
    auto cached = iconCache.find(path);
    if (cached == iconCache.end())
        cached = iconCache.emplace(path, workspace_.icon(path, true)).first;
    return cached->second;
}
