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

    // Topmost first; empty without a display.
    QStringList gtkObjectPathsTopFirst() const;

private:
    _XDisplay* display_;
};
