#pragma once

#include "dock/BrowserPort.h"
#include "model/DockEdge.h"
#include "model/Tag.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "search/SearchItem.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Defaults;
class FileActionsPort;
class DockViewHost;
class FinderWatcher;
class FolderStore;
class GroupStore;
class HoverLabel;
class NotificationCenter;
class QMenu;
class QWidget;
class SearchIndex;
class SerialQueue;
class Settings;
class Tags;
class Workspace;
struct DockEntry;
struct EdgeHit;

// Owns the dock panel and decides when the dock is on screen: with auto-hide it comes in
// after the pointer rests at the dock's edge of a screen (an outer edge or a seam to the
// next screen) and slides out once the pointer has stayed away for the hide delay, unless
// something of the dock is in use. It is also the hub the dock's parts meet through: it
// moves the dock, rebuilds its entries when what they show changes, runs the dock's search
// and keeps the search index fresh.
class DockController : public QObject {
    Q_OBJECT
public:
    enum class Easing { easeIn, easeOut, easeInOut };

    // What the controller needs of the dock's top-level window.
    class Panel {
    public:
        virtual ~Panel() = default;
        virtual Rect frame() const = 0;
        virtual void setFrame(const Rect& frame) = 0;
        virtual void setAlpha(double alpha) = 0;
        // Glides to the frame and alpha; `done` runs when the animation has finished.
        virtual void animateTo(const Rect& frame, double alpha, double duration, Easing easing,
                               std::function<void()> done) = 0;
        // Brings the panel up without activating the application.
        virtual void orderFrontRegardless() = 0;
        virtual void orderOut() = 0;
        virtual bool isKeyWindow() const = 0;
        // Drops the keyboard focus of the panel's content.
        virtual void resignFirstResponder() = 0;
        // Lets the panel take the keyboard and activates it.
        virtual void makeKeyWindow() = 0;
    };

    // What the controller needs of the dock's content.
    class View {
    public:
        virtual ~View() = default;
        virtual void update(const std::vector<DockEntry>& entries) = 0;
        // The dock's length along its edge for at most `maxLength` points.
        virtual double fit(double maxLength) = 0;
        virtual void layoutItems(bool animated) = 0;
        virtual void edgeChanged() = 0;
        virtual QString searchText() const = 0;
        virtual void setSearchText(const QString& text) = 0;
        virtual void focusSearchField() = 0;
        // The search field in global coordinates; empty while it has no window.
        virtual Rect searchFieldRect() const = 0;
    };

    struct Parts {
        std::unique_ptr<Panel> panel;
        View* view = nullptr; // owned by the panel
    };
    // Builds the panel and its content for a controller; called once by start().
    using PartsFactory = std::function<Parts(DockController&)>;
    // Builds the browser, which reaches the dock through the given side of its port.
    using BrowserFactory = std::function<std::unique_ptr<BrowserPort>(BrowserPort::Dock&)>;

    static constexpr double zoneMargin = 24;
    static constexpr double revealHold = 4;
    static constexpr double showDuration = 0.2;
    static constexpr double hideDuration = 0.18;
    static constexpr double visibleInterval = 0.1;
    static constexpr double buttonInterval = 0.05;
    static constexpr double pollInterval = 1.5;
    static constexpr double pollTolerance = 0.5;
    static constexpr double searchDebounce = 0.12;
    // A grip press must move this far before the dock follows it.
    static constexpr double moveThreshold = 4;
    // After a move the dock stays this long where it was dropped.
    static constexpr double moveHold = 1.5;

    // Tag discovery runs on `tagQueue`. The search index outlives the controller.
    DockController(Defaults& defaults, Clock& clock, Desktop& desktop, NotificationCenter& notes,
                   FolderStore& store, GroupStore& groups, FinderWatcher& finder, Tags& tags,
                   SerialQueue& tagQueue, SearchIndex& searchIndex, Workspace& workspace,
                   FileActionsPort& fileActions, PartsFactory makeParts,
                   const BrowserFactory& makeBrowser);
    ~DockController() override;
    DockController(const DockController&) = delete;
    DockController& operator=(const DockController&) = delete;

    // Builds the panel, hooks the stores and the desktop's events, loads the entries and
    // shows the dock when auto-hide is off. Called once.
    void start();

    void show(const ScreenInfo& screen, std::optional<double> hold);
    // Shows the dock on the screen under the pointer and keeps it there for 4 seconds.
    void reveal();
    void hide();
    void applyAutoHide();
    // Reacts to the pointer at `p`, with the left button held or not.
    void check(Point p, bool leftHeld);
    void evaluateHide(Point p);
    void cancelDwell();
    // The browser opened or closed one of its panels.
    void panelsChanged();
    void relayout(bool animated);
    void screensChanged();
    void reload(bool animated);
    // A fresh options menu for the dock's background, absent without a provider. While it
    // is open the dock stays.
    std::unique_ptr<QMenu> optionsMenu();

    // Focuses the dock's search field, switching it on and bringing the dock in first.
    void focusSearch();
    void searchChanged(const QString& text);
    void searchFocused();
    // The index changed: shown results are searched for again.
    void rerunSearch();
    // Rebuilds the search index `seconds` from now, replacing a rebuild already waiting.
    void scheduleIndex(double seconds);
    // The kept items, then every group's items.
    QStringList searchRoots() const;
    // A tile's icon; those of present items are cached by path.
    QIcon icon(const QString& path, bool available);

    // Runs the grip drag from the press at `from` until the button is released: the dock
    // follows the pointer to the nearest edge of the screen under it. `next` waits for the
    // next drag step and gives the pointer's location then, or nothing once released.
    void trackMove(Point from, const std::function<std::optional<Point>()>& next);
    // The same with the real pointer, in a nested event loop.
    void trackMove(Point from);
    // Moves the dock to another edge, centred.
    void setEdge(DockEdge e);
    // Applies what the settings window changed.
    void settingsChanged();
    // Something is dragged into the dock or out of it (files, or one of its own tiles): the
    // dock's start end stays put meanwhile, so the drop gap grows the dock away from it.
    void dragEntered();
    void dragExited();
    // The controller as the dock view sees it; the factory hands it to the view.
    DockViewHost& viewHost();

    double thickness() const;
    bool searchActive() const;
    bool internalDragActive() const { return internalDragActive_; }
    void setInternalDragActive(bool on);
    bool menuOpen() const { return menuOpen_; }
    void setMenuOpen(bool on);
    // Created on first use.
    HoverLabel& hoverLabel();
    BrowserPort& browser() { return *browser_; }

    // The dock's state; the app, the views and the tests read it.
    FolderStore& store;
    FinderWatcher& finder;
    GroupStore& groups;
    std::unique_ptr<Panel> panel;
    View* dockView = nullptr;
    bool isShown = false;
    DockEdge edge;
    double along;
    bool movingDock = false;
    // Builds a new menu each time; the caller of optionsMenu() owns it.
    std::function<std::unique_ptr<QMenu>()> optionsMenuProvider;
    std::optional<ScreenInfo> screen;
    WorkRef dwellWork;
    WorkRef visibleTimer;
    WorkRef buttonTimer;
    WorkRef pollTimer;
    std::optional<double> leftAt;
    std::optional<double> holdUntil;
    bool enteredSinceShow = false;
    long dragCountAtMouseDown = 0;
    std::optional<double> anchorStart;
    bool externalDragInside = false;
    // The file menus and actions; the controller sets the hooks they ask of the dock.
    FileActionsPort& fileActions;
    std::optional<Rect> dwellFrame;
    std::map<QString, QIcon> iconCache;
    WorkRef searchWork;
    WorkRef indexWork;

private:
    Settings settings() const;
    Rect targetFrame(const ScreenInfo& on) const;
    std::optional<EdgeHit> edgeHit(Point p, const std::vector<ScreenInfo>& screens) const;
    // The first of the screens whose frame equals the rectangle.
    static std::optional<ScreenInfo> screenWithFrame(const std::vector<ScreenInfo>& screens,
                                                     const Rect& frame);
    std::optional<ScreenInfo> firstScreen() const;
    Rect slidOut(const Rect& frame) const;
    // A drag that began after the last press and carries files.
    bool fileDragUnderWay() const;
    void startButtonWatch();
    void dwellFired(const Rect& frame);
    void pointerEvent(const PointerEvent& e);
    // The file manager is polled while the dock is shown or the file manager is frontmost,
    // and otherwise not at all: its announcements and the activations keep the dock current.
    bool pollWanted() const;
    void updatePoll();
    // One step of the grip drag with the pointer at `p`.
    void moveStep(Point p);
    void runSearch(const QString& query);
    void volumesChanged();
    void appActivated();
    // Hides the hover label unconditionally, without creating it.
    void hideHoverLabel();
    // Reads the tags of the dock's items on the tag queue; the dock is rebuilt when they
    // differ from what it shows.
    void refreshTags(const QStringList& paths);

    Defaults& defaults_;
    Clock& clock_;
    Desktop& desktop_;
    NotificationCenter& notes_;
    Tags& tags_;
    SerialQueue& tagQueue_;
    SearchIndex& searchIndex_;
    Workspace& workspace_;
    PartsFactory makeParts_;
    std::vector<int> observers_;
    // Search results arriving after the controller is gone are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
    // Tags of the dock's items as last read in the background.
    std::map<QString, std::vector<Tag>> tagCache_;
    bool internalDragActive_ = false;
    bool menuOpen_ = false;
    std::unique_ptr<HoverLabel> hoverLabel_;
    class ViewHost;
    std::unique_ptr<ViewHost> viewHost_;
    // The browser's side of the port; the browser goes first.
    class BrowserDock;
    std::unique_ptr<BrowserDock> browserDock_;
    std::unique_ptr<BrowserPort> browser_;
};
