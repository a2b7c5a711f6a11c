#pragma once

#include <QStringList>

struct _XDisplay;

// The stacking order of the X11 windows of GTK applications, as the object paths they set
// in _GTK_WINDOW_OBJECT_PATH. Owns its own display connection; main thread only.
class X11WindowStack {
public:
    X11WindowStack();
    ~X11WindowStack();
    X11WindowStack(const X11WindowStack&) = delete;
    X11WindowStack& operator=(const X11WindowStack&) = delete;

    bool hasDisplay() const { return display_ != nullptr; }
    // Topmost first; empty without a display.
    QStringList gtkObjectPathsTopFirst() const;
    // Asks the window manager (_NET_CLOSE_WINDOW) to close the windows with these object
    // paths as if their close buttons were pressed. Uses a display connection of its own, so
    // any thread may call it.
    static void closeGtkWindows(const QStringList& objectPaths);

private:
    _XDisplay* display_;
};
