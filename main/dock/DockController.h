#pragma once

#include "model/DockEdge.h"
#include "model/Tag.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "ports/BrowserPort.h"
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
class DockMover;
class FileActionsPort;
class DockViewHost;
class DockVisibility;
class FinderWatcher;
class FolderStore;
class GroupStore;
class HoverLabel;
class NotificationCenter;
class QMenu;
class RowIcons;
class QWidget;
class SearchIndex;
class SerialQueue;
class Settings;
class Tags;
class Toast;
class Workspace;
struct DockEntry;

// The hub the dock's parts meet through: it builds the dock at start-up, rebuilds its
// entries when what they show changes, runs the dock's search, keeps the search index fresh
// and carries out the commands of the application and of the view. When the dock is on
// screen is DockVisibility's business, where it sits DockMover's.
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
        // Gives the keyboard back to the desktop; the panel stops taking it.
        virtual void resignKeyWindow() = 0;
        // A press landed outside the panel: a keyboard it holds on to by itself (where the
        // window system lets it have the keyboard no other way) goes back.
        virtual void pressedElsewhere() = 0;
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
        // The tiles ask for their icons again: a custom icon arrived.
        virtual void refreshIcons() = 0;
        virtual QString searchText() const = 0;
        virtual void setSearchText(const QString& text) = 0;
        virtual void focusSearchField() = 0;
        // The search field in global coordinates; empty while it has no window.
        virtual Rect searchFieldRect() const = 0;
        // The tile of the entry in global coordinates, absent while it is not laid out.
        virtual std::optional<Rect> tileRect(const QString& entry) const = 0;
    };

    struct Parts {
        std::unique_ptr<Panel> panel;
        View* view = nullptr; // owned by the panel
    };
    // Builds the panel and its content for a controller; called once by start().
    using PartsFactory = std::function<Parts(DockController&)>;

    // Builds the browser, which reaches the dock through the given side of its port.
    using BrowserFactory = std::function<std::unique_ptr<BrowserPort>(BrowserPort::Dock&)>;

    // What the controller works with. The search index outlives the controller; the dock's
    // tags are read on `tagQueue`, tag discovery runs on `idleQueue` once the index is built.
    struct Services {
        Defaults& defaults;
        Clock& clock;
        Desktop& desktop;
        NotificationCenter& notes;
        FolderStore& store;
        GroupStore& groups;
        FinderWatcher& finder;
        Tags& tags;
        SerialQueue& tagQueue;
        SerialQueue& idleQueue;
        SearchIndex& searchIndex;
        Workspace& workspace;
        FileActionsPort& fileActions;
        // Folders' custom icons and bundles' own are looked up there, as for browser rows.
        SerialQueue& iconQueue;
        // The program's one toast, shared with the file actions and the application.
        Toast& toast;
    };

    static constexpr double pollInterval = 1.5;
    static constexpr double pollTolerance = 0.5;
    static constexpr double searchDebounce = 0.12;

    DockController(const Services& services, PartsFactory makeParts,
                   const BrowserFactory& makeBrowser);
    ~DockController() override;
    DockController(const DockController&) = delete;
    DockController& operator=(const DockController&) = delete;

    // Builds the panel, hooks the stores and the desktop's events, loads the entries and
    // shows the dock when auto-hide is off. Called once.
    void start();

    // Shows the dock on the screen under the pointer and keeps it there for 4 seconds.
    void reveal();
    void hide();
    void applyAutoHide();
    // The browser opened or closed one of its panels.
    void panelsChanged();
    void relayout(bool animated);
    void reload(bool animated);
    // A fresh options menu for the dock's background, absent without a provider. While it
    // is open the dock stays.
    std::unique_ptr<QMenu> optionsMenu();

    // Commands of the application.
    // Asks the user for folders and files with `choose` and keeps them at the dock's end.
    void addItems(const std::function<QStringList()>& choose);
    void addSeparator();
    // An empty group at the dock's end.
    void newGroup();
    // Moves the dock to another edge, centred.
    void setEdge(DockEdge e);
    // Applies what the settings window changed.
    void settingsChanged();
    // Focuses the dock's search field, switching it on and bringing the dock in first.
    void focusSearch();
    // The global shortcut: brings the dock in with the keyboard in its search field, or lets
    // it go when the dock or a panel beside it has the keyboard already.
    void toggleKeyboard();
    // The dock gives the keyboard back and, with auto-hide, slides out.
    void letGo();
    // The dock's window has the keyboard while it is on screen.
    bool hasKeyboard() const;
    // Keeps `paths` at `index` (the end when negative or beyond it), moving those already
    // kept there; the paths as kept.
    QStringList keep(const QStringList& paths, int index);
    // Takes kept paths out of the dock, in one edit.
    void removeItems(const QStringList& paths);
    // Runs a search for `text` in the dock's field, as if typed there.
    void search(const QString& text);

    // Commands of the view: what the user did to what the dock keeps. Each is one change of
    // the stores, saved once and shown by one rebuild of the dock.
    void itemsDropped(const QStringList& paths, int index, bool moved);
    void itemsDroppedOnGroup(const QString& id, const QStringList& paths, bool fromDock);
    // Return the new group's id; absent when no group could be made (the dock is unchanged).
    std::optional<QString> tileDroppedOnTile(const QString& target, const QString& dragged);
    std::optional<QString> newGroupWith(const QString& entry);
    void ungroup(const QString& entry);
    void addSeparatorAfter(const QString& entry);
    void removeFromDock(const QString& entry);
    // A kept tile dragged out onto the desktop leaves the dock; for `undoSeconds` the toast
    // (and Ctrl+Z in the dock) offers to put it back. `name` is what its tile shows.
    void tileDraggedOut(const QString& entry, const QString& name);
    // Puts the tile dragged out last back where it was, as it was stored, its group with
    // it; false when there is nothing (any more) to put back.
    bool undoRemoval();
    static constexpr double undoSeconds = 5;
    // The toast that offers the undo.
    const Toast& toast() const { return toast_; }

    void searchChanged(const QString& text);
    void searchFocused();
    void searchPressed();
    // The index changed: shown results are searched for again.
    void rerunSearch();
    // Rebuilds the search index `seconds` from now, replacing a rebuild already waiting.
    void scheduleIndex(double seconds);
    // The kept items, then every group's items.
    QStringList searchRoots() const;
    // A tile's icon; those of present items are cached by path. A folder's custom icon and an
    // application bundle's own come when looked up, meanwhile the plain one shows.
    QIcon icon(const QString& path, bool available);

    // Runs the grip drag from the press at `from` until the button is released: the dock
    // follows the pointer to the nearest edge of the screen under it. `next` waits for the
    // next drag step and gives the pointer's location then, or nothing once released.
    void trackMove(Point from, const std::function<std::optional<Point>()>& next);
    // The same with the real pointer, in a nested event loop.
    void trackMove(Point from);
    // Something is dragged into the dock or out of it (files, or one of its own tiles).
    void dragEntered();
    void dragExited();
    // The controller as the dock view sees it; the factory hands it to the view.
    DockViewHost& viewHost();

    double thickness() const;
    bool searchActive() const;
    bool isShown() const;
    DockEdge edge() const;
    bool internalDragActive() const;
    void setInternalDragActive(bool on);
    bool menuOpen() const;
    void setMenuOpen(bool on);
    // Whether the file manager refused to be asked about its windows.
    bool fileManagerPermissionDenied() const;
    // The name of the application that opens folders; empty when none is set up.
    QString fileManagerName() const;
    // Created on first use.
    HoverLabel& hoverLabel();
    BrowserPort& browser() { return *browser_; }
    // Builds a new menu each time; the caller of optionsMenu() owns it.
    std::function<std::unique_ptr<QMenu>()> optionsMenuProvider;

    DockVisibility& visibility() { return *visibility_; }
    const DockVisibility& visibility() const { return *visibility_; }
    const DockMover& mover() const { return *mover_; }

Q_SIGNALS:
    // The kept items or the groups changed (once per edit), or were read again from the file.
    void keptItemsChanged();
    // The dock went to another edge: by the menu, the settings or the grip.
    void edgeChanged();

private:
    friend class DockTestPeer;

    Settings settings() const;
    // The file manager is polled while the dock is shown or the file manager is frontmost,
    // and otherwise not at all: its announcements and the activations keep the dock current.
    bool pollWanted() const;
    void updatePoll();
    void runSearch(const QString& query);
    void volumesChanged();
    void appActivated();
    // Hides the hover label unconditionally, without creating it.
    void hideHoverLabel();
    // Reads the tags of the dock's items on the tag queue; the dock is rebuilt when they
    // differ from what it shows.
    void refreshTags(const QStringList& paths);
    // The folder store or the groups changed: the dock is rebuilt and the index follows.
    void storesChanged();
    // Runs `change` as one edit: the defaults are written once and the dock rebuilt once.
    void edit(const std::function<void()>& change);

    FolderStore& store_;
    FinderWatcher& finder_;
    GroupStore& groups_;
    Defaults& defaults_;
    Clock& clock_;
    Desktop& desktop_;
    NotificationCenter& notes_;
    Tags& tags_;
    SerialQueue& tagQueue_;
    SerialQueue& idleQueue_;
    SearchIndex& searchIndex_;
    Workspace& workspace_;
    FileActionsPort& fileActions_;
    PartsFactory makeParts_;
    std::unique_ptr<Panel> panel_;
    View* view_ = nullptr;
    std::unique_ptr<DockMover> mover_;
    std::unique_ptr<DockVisibility> visibility_;
    std::map<QString, QIcon> iconCache_;
    std::unique_ptr<RowIcons> ownIcons_;
    WorkRef pollTimer_;
    WorkRef searchWork_;
    WorkRef indexWork_;
    WorkRef renameWork_;
    std::vector<int> observers_;
    int editing_ = 0;
    bool editChanged_ = false;
    bool tagsDiscovered_ = false;
    // Search results arriving after the controller is gone are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
    // Tags of the dock's items as last read in the background.
    std::map<QString, std::vector<Tag>> tagCache_;
    std::unique_ptr<HoverLabel> hoverLabel_;
    Toast& toast_;
    // What the last tile dragged out was, while it can be put back.
    struct Removal;
    std::unique_ptr<Removal> removal_;
    WorkRef undoWork_;
    class ViewHost;
    std::unique_ptr<ViewHost> viewHost_;
    // The browser's side of the port; the browser goes first.
    class BrowserDock;
    std::unique_ptr<BrowserDock> browserDock_;
    std::unique_ptr<BrowserPort> browser_;
};
