#pragma once

#include "model/DockEdge.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Defaults;
class DockViewHost;
class FinderWatcher;
class FolderStore;
class GroupStore;
class HoverLabel;
class QMenu;
class QWidget;
class Settings;
struct DockEntry;
struct EdgeHit;

// Owns the dock panel and decides when the dock is on screen: with auto-hide it comes in
// after the pointer rests at the dock's edge of a screen (an outer edge or a seam to the
// next screen) and slides out once the pointer has stayed away for the hide delay, unless
// something of the dock is in use.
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
    };

    struct Parts {
        std::unique_ptr<Panel> panel;
        View* view = nullptr; // owned by the panel
    };
    // Builds the panel and its content for a controller; called once by start().
    using PartsFactory = std::function<Parts(DockController&)>;

    // Stand-in for the browser until it exists: whether any of its panels is open. What the
    // dock view asks of it does nothing yet.
    struct Browser {
        bool isAnyOpen = false;
        void closeAll() { isAnyOpen = false; }
        void focusList() {}
        void openFirst() {}
        void toggleGroup(const QString& /*id*/, const Rect& /*from*/, bool /*rename*/) {}
    };

    static constexpr double slide = 36;
    static constexpr double zoneMargin = 24;
    static constexpr double revealHold = 4;
    static constexpr double showDuration = 0.2;
    static constexpr double hideDuration = 0.18;
    static constexpr double visibleInterval = 0.1;
    static constexpr double buttonInterval = 0.05;
    static constexpr double pollInterval = 1.5;
    static constexpr double pollTolerance = 0.5;

    DockController(Defaults& defaults, Clock& clock, Desktop& desktop, FolderStore& store,
                   GroupStore& groups, FinderWatcher& finder, PartsFactory makeParts);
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
    void check();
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

    // Moves the dock to another edge, centred.
    void setEdge(DockEdge e);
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
    std::function<QMenu*()> optionsMenuProvider;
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
    Browser browser;
    std::optional<Rect> dwellFrame;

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
    void pointerEvent(PointerEvent e);
    void volumesChanged();
    void appActivated();
    // Hides the hover label unconditionally, without creating it.
    void hideHoverLabel();

    Defaults& defaults_;
    Clock& clock_;
    Desktop& desktop_;
    PartsFactory makeParts_;
    bool internalDragActive_ = false;
    bool menuOpen_ = false;
    std::unique_ptr<HoverLabel> hoverLabel_;
    class ViewHost;
    std::unique_ptr<ViewHost> viewHost_;
};
