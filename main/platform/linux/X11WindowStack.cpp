#include "platform/linux/X11WindowStack.h"

#include <memory>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

struct XFreeDeleter {
    void operator()(void* p) const { XFree(p); }
};
using XBuffer = std::unique_ptr<unsigned char, XFreeDeleter>;

// A window property of 8- or 32-bit items; nothing when it is missing or of another type.
XBuffer property(Display* d, Window w, Atom name, Atom type, int format, unsigned long& count) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    count = 0;
    if (XGetWindowProperty(d, w, name, 0, 1024, False, type, &actualType, &actualFormat, &count,
                           &after, &data) != Success)
        return {};
    XBuffer buffer(data);
    if (actualType != type || actualFormat != format) {
        count = 0;
        return {};
    }
    return buffer;
}

// Managed windows bottom to top: the window manager's list, else the root's children.
std::vector<Window> stackingBottomFirst(Display* d) {
    const Window root = DefaultRootWindow(d);
    unsigned long count = 0;
    const Atom list = XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False);
    if (XBuffer data = property(d, root, list, XA_WINDOW, 32, count)) {
        const auto* ids = reinterpret_cast<const Window*>(data.get());
        return {ids, ids + count};
    }
    Window rootOut = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &rootOut, &parent, &children, &n))
        return {};
    std::vector<Window> windows(children, children + n);
    XFree(children);
    return windows;
}

} // namespace

X11WindowStack::X11WindowStack() : display_(XOpenDisplay(nullptr)) {}

X11WindowStack::~X11WindowStack() {
    if (display_)
        XCloseDisplay(display_);
}

QStringList X11WindowStack::gtkObjectPathsTopFirst() const {
    if (!display_)
        return {};
    const Atom pathAtom = XInternAtom(display_, "_GTK_WINDOW_OBJECT_PATH", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    // A window that vanished meanwhile gives BadWindow: ignore it rather than exit.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    QStringList paths;
    const std::vector<Window> windows = stackingBottomFirst(display_);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        unsigned long count = 0;
        if (XBuffer data = property(display_, *it, pathAtom, utf8, 8, count))
            paths.append(
                QString::fromUtf8(reinterpret_cast<const char*>(data.get()), qsizetype(count)));
    }
    XSync(display_, False);
    XSetErrorHandler(previous);
    return paths;
}
