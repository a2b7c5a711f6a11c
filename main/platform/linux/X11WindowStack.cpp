#include "platform/linux/X11WindowStack.h"

#include <QString>

#include <memory>
#include <utility>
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

// In a Wayland session the file manager's windows are the compositor's, out of X's sight:
// there is nothing to order or close through X.
X11WindowStack::X11WindowStack()
    : display_(qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? XOpenDisplay(nullptr) : nullptr) {}

X11WindowStack::~X11WindowStack() {
    if (display_)
        XCloseDisplay(display_);
}

namespace {

// The managed windows topmost first, each with its GTK object path (empty when it has none).
std::vector<std::pair<Window, QString>> gtkWindowsTopFirst(Display* d) {
    const Atom pathAtom = XInternAtom(d, "_GTK_WINDOW_OBJECT_PATH", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // A window that vanished meanwhile gives BadWindow: ignore it rather than exit.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::vector<std::pair<Window, QString>> found;
    const std::vector<Window> windows = stackingBottomFirst(d);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        unsigned long count = 0;
        if (XBuffer data = property(d, *it, pathAtom, utf8, 8, count))
            found.emplace_back(*it, QString::fromUtf8(reinterpret_cast<const char*>(data.get()),
                                                      qsizetype(count)));
    }
    XSync(d, False);
    XSetErrorHandler(previous);
    return found;
}

} // namespace

QStringList X11WindowStack::gtkObjectPathsTopFirst() const {
    QStringList paths;
    if (display_)
        for (const auto& [window, path] : gtkWindowsTopFirst(display_))
            paths.append(path);
    return paths;
}

void X11WindowStack::closeGtkWindows(const QStringList& objectPaths) {
    const std::unique_ptr<Display, int (*)(Display*)> d(XOpenDisplay(nullptr), XCloseDisplay);
    if (!d)
        return;
    const Window root = DefaultRootWindow(d.get());
    const Atom close = XInternAtom(d.get(), "_NET_CLOSE_WINDOW", False);
    for (const auto& [window, path] : gtkWindowsTopFirst(d.get())) {
        if (!objectPaths.contains(path))
            continue;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = close;
        e.xclient.format = 32;
        e.xclient.data.l[0] = CurrentTime;
        // Source indication 2: on the user's direct request.
        e.xclient.data.l[1] = 2;
        XSendEvent(d.get(), root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XSync(d.get(), False);
}
