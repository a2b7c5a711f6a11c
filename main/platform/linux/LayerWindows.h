#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QWindow;

// The program's own floating windows (the dock, its panels, hover labels, messages, menus) on
// a layer-shell compositor, where a client cannot place a window itself: each becomes a layer
// surface at its geometry in Qt's global coordinates, which on Wayland are the compositor's
// logical ones. A window floats when it has no frame or is a menu or a tooltip, and is not
// full screen; other windows (dialogs, the settings, the full-screen viewer) stay ordinary.
//
// Qt gives a window with Qt::BypassWindowManagerHint no role of its own when
// QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT is set; it makes a new wl_surface at each show and
// draws into it only after the window's first expose, so the role is given then, with a
// round trip for the compositor's first configure, before Qt attaches a buffer. Moves and
// resizes become new margins and sizes; a window that moves to another output, or whose
// output went, gets a new surface there.
//
// A window that accepts focus takes the keyboard when clicked or made active and keeps it
// until the pointer leaves the program's windows for another's; menus take it while they
// are open; labels and messages never. (sway 1.7 gives the keyboard to a surface that may
// take it on demand as soon as it maps, and does not take it back when the user clicks
// another window.)
class LayerWindows : public QObject {
public:
    // Needs a QGuiApplication on Qt's Wayland platform.
    LayerWindows();
    ~LayerWindows() override;

    // The compositor offers layer surfaces on Qt's connection.
    bool available() const;

    // Told when the first of the program's menus opens (true) and the last one closes:
    // nothing else closes a menu when the user clicks another program's window.
    std::function<void(bool)> onMenus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Wayland;
    struct Surface;

    void giveRole(QWindow& window, Surface& surface);
    void place(QWindow& window, Surface& surface);
    void renew(QWindow& window);
    void menuHidden(Surface& surface);
    void takeKeyboard(QWindow* window);
    void releaseKeyboardIfAway();
    void setKeyboard(QWindow& window, Surface& surface, uint32_t keyboard);

    std::unique_ptr<Wayland> w_;
    std::map<QWindow*, std::unique_ptr<Surface>> surfaces_;
    int menus_ = 0;           // shown
    QPointer<QWindow> under_; // the window the pointer is over
};
