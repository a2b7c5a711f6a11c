#include "platform/linux/X11Desktop.h"

#include "platform/linux/MountWatcher.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/record.h>

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

struct XFreeDeleter {
    void operator()(void* p) const { XFree(p); }
};
using XBuffer = std::unique_ptr<unsigned char, XFreeDeleter>;

// Xlib's default error handler ends the process; a window that vanished between an event and
// our look at it is routine, so errors are ignored while this lives.
class IgnoreXErrors {
public:
    explicit IgnoreXErrors(Display* d)
        : display_(d), previous_(XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })) {}
    ~IgnoreXErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    IgnoreXErrors(const IgnoreXErrors&) = delete;
    IgnoreXErrors& operator=(const IgnoreXErrors&) = delete;

private:
    Display* display_;
    XErrorHandler previous_;
};

// The first item of a 32-bit window property of any type.
std::optional<unsigned long> firstItem(Display* d, Window w, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, name, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
        return std::nullopt;
    const XBuffer buffer(data);
    if (format != 32 || count < 1)
        return std::nullopt;
    return reinterpret_cast<const unsigned long*>(buffer.get())[0];
}

} // namespace

struct X11Desktop::X11 {
    DisplayPtr display;
    Window root = None;
    Window requestor = None; // receives the drag selection's conversions
    int xiOpcode = -1;
    int fixesEventBase = -1;
    Atom xdndSelection = None, uriList = None, transfer = None, incr = None;
    Atom xdndAware = None, xdndEnter = None, xdndPosition = None, xdndStatus = None,
         xdndDrop = None, xdndFinished = None, xdndLeave = None;
    Atom activeWindow = None, wmPid = None;
    std::unique_ptr<QSocketNotifier> notifier;
    // Xlib may read events into its queue during any round trip, after which the socket no
    // longer wakes us: this posts a drain for them.
    std::unique_ptr<QTimer> drainSoon;

    DisplayPtr recordData; // RECORD delivers on a connection of its own
    XRecordContext recordContext = 0;
    std::unique_ptr<QSocketNotifier> recordNotifier;
    // Pointer events recorded since the last announcement, in order, with `root` in the
    // server's pixels.
    struct Recorded {
        PointerEvent::Kind kind;
        QPoint root;
        bool leftHeld;
        unsigned long time;
    };
    std::vector<Recorded> recorded;

    // XWayland (its outputs are named XWAYLAND...) sees the pointer only over X windows:
    // elsewhere the pointer it reports is where it last saw it, with no child window.
    bool xwayland = false;
    bool followingPress = false;
    // Clear override-redirect windows on the bands watchEdges asked for, so that the pointer
    // there is seen; a window needs content (a visual with alpha) for the compositor to give
    // it the pointer.
    std::vector<Rect> watched;
    std::vector<Window> strips;
    // Where a native drag over a strip is, in the server's pixels, and where it last was.
    std::optional<QPoint> dragAt, dragLast;
    // Along every side of every screen while the program follows a press (followPress).
    std::vector<Window> pressStrips;
    Colormap stripColormap = None;

    explicit X11(Display* d) : display(d), root(DefaultRootWindow(d)) {}
    ~X11() {
        removeStrips(strips);
        removeStrips(pressStrips);
        if (stripColormap)
            XFreeColormap(display.get(), stripColormap);
        recordNotifier.reset();
        notifier.reset();
        if (recordContext) {
            XRecordDisableContext(display.get(), recordContext);
            XRecordFreeContext(display.get(), recordContext);
            XSync(display.get(), False);
        }
    }
    X11(const X11&) = delete;
    X11& operator=(const X11&) = delete;

    bool isStrip(Window w) const {
        return std::find(strips.begin(), strips.end(), w) != strips.end();
    }

    // Takes a drag's message to a strip (a native program's drag, under mutter); gives the
    // drag's position when it moved.
    std::optional<QPoint> dragMessage(const XClientMessageEvent& m) {
        if (m.message_type == xdndPosition) {
            refuseDrop(m, xdndStatus);
            dragAt = dragLast = QPoint(int(m.data.l[2] >> 16), int(m.data.l[2] & 0xffff));
            return dragAt;
        }
        // Mutter takes the drag off a strip while the dock slides over it, and gives it back
        // after with no position when the pointer has not moved.
        if (m.message_type == xdndEnter && dragLast) {
            dragAt = dragLast;
            return dragAt;
        }
        if (m.message_type == xdndDrop) {
            refuseDrop(m, xdndFinished);
            dragLast.reset();
        }
        if (m.message_type == xdndDrop || m.message_type == xdndLeave)
            dragAt.reset();
        return std::nullopt;
    }

    // Answers a drag's message to a strip: no drop here, and every move told (an empty
    // rectangle), so that the drag ends where the dock comes in.
    void refuseDrop(const XClientMessageEvent& m, Atom answer) {
        XEvent reply{};
        reply.xclient.type = ClientMessage;
        reply.xclient.display = display.get();
        reply.xclient.window = Window(m.data.l[0]);
        reply.xclient.message_type = answer;
        reply.xclient.format = 32;
        reply.xclient.data.l[0] = long(m.window);
        XSendEvent(display.get(), Window(m.data.l[0]), False, NoEventMask, &reply);
        XFlush(display.get());
    }

    Atom atom(const char* name) const { return XInternAtom(display.get(), name, False); }

    void selectPointer() {
        int event = 0, error = 0;
        if (!XQueryExtension(display.get(), "XInputExtension", &xiOpcode, &event, &error))
            return;
        // 2.1 or later: raw events reach the root during grabs.
        int major = 2, minor = 2;
        if (XIQueryVersion(display.get(), &major, &minor) != Success)
            return;
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawMotion);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_Motion);
        XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
        XISelectEvents(display.get(), root, &mask, 1);
    }

    void selectDragSelection() {
        int error = 0;
        if (!XFixesQueryExtension(display.get(), &fixesEventBase, &error)) {
            fixesEventBase = -1;
            return;
        }
        xdndSelection = atom("XdndSelection");
        uriList = atom("text/uri-list");
        transfer = atom("TENVO_DRAG_TYPES");
        incr = atom("INCR");
        xdndAware = atom("XdndAware");
        xdndEnter = atom("XdndEnter");
        xdndPosition = atom("XdndPosition");
        xdndStatus = atom("XdndStatus");
        xdndDrop = atom("XdndDrop");
        xdndFinished = atom("XdndFinished");
        xdndLeave = atom("XdndLeave");
        requestor = XCreateWindow(display.get(), root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                                  CopyFromParent, 0, nullptr);
        XFixesSelectSelectionInput(display.get(), root, xdndSelection,
                                   XFixesSetSelectionOwnerNotifyMask);
    }

    void selectActiveWindow() {
        activeWindow = atom("_NET_ACTIVE_WINDOW");
        wmPid = atom("_NET_WM_PID");
        XSelectInput(display.get(), root, PropertyChangeMask);
    }

    static void record(XPointer self, XRecordInterceptData* data) {
        // data_len counts 4-byte units.
        if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent))
            reinterpret_cast<X11*>(self)->recordEvent(*reinterpret_cast<const xEvent*>(data->data));
        XRecordFreeData(data);
    }

    void recordEvent(const xEvent& e) {
        const auto& pointer = e.u.keyButtonPointer;
        const QPoint root(pointer.rootX, pointer.rootY);
        // The state is the buttons held before the event.
        const bool held = (pointer.state & Button1Mask) != 0;
        switch (e.u.u.type & 0x7f) {
        case MotionNotify:
            // Of motions that queued up, only the last counts.
            if (!recorded.empty() && recorded.back().kind == PointerEvent::Kind::moved)
                recorded.back() = {PointerEvent::Kind::moved, root, held, pointer.time};
            else
                recorded.push_back({PointerEvent::Kind::moved, root, held, pointer.time});
            break;
        case ButtonPress:
            if (e.u.u.detail == Button1)
                recorded.push_back({PointerEvent::Kind::leftDown, root, true, pointer.time});
            else if (e.u.u.detail == Button3)
                recorded.push_back({PointerEvent::Kind::rightDown, root, held, pointer.time});
            break;
        default:
            break;
        }
    }

    void startRecord() {
        int major = 0, minor = 0;
        if (!XRecordQueryVersion(display.get(), &major, &minor))
            return;
        recordData.reset(XOpenDisplay(DisplayString(display.get())));
        if (!recordData)
            return;
        XRecordRange* range = XRecordAllocRange();
        if (!range)
            return;
        range->device_events.first = ButtonPress;
        range->device_events.last = MotionNotify;
        XRecordClientSpec clients = XRecordAllClients;
        recordContext = XRecordCreateContext(display.get(), 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(display.get(), False);
        if (recordContext &&
            !XRecordEnableContextAsync(recordData.get(), recordContext, &X11::record,
                                       reinterpret_cast<XPointer>(this))) {
            XRecordFreeContext(display.get(), recordContext);
            recordContext = 0;
        }
    }

    // Whether `w` or a window inside it (a window manager's frame holds its client) is the
    // window that draws the desktop.
    bool showsDesktop(Window w, int depth) const {
        if (firstItem(display.get(), w, atom("_NET_WM_WINDOW_TYPE")) ==
            atom("_NET_WM_WINDOW_TYPE_DESKTOP"))
            return true;
        Window rootOut = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (depth == 0 || !XQueryTree(display.get(), w, &rootOut, &parent, &children, &count))
            return false;
        const std::unique_ptr<Window, XFreeDeleter> owned(children);
        return std::any_of(children, children + count,
                           [&](Window c) { return showsDesktop(c, depth - 1); });
    }

    // The server finds the window under the pointer through the windows' input shapes, so
    // the drag's picture and a message that lets clicks through are not in the way.
    bool overBareDesktop() const {
        Window rootOut = None, child = None;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(display.get(), root, &rootOut, &child, &rx, &ry, &wx, &wy, &mask))
            return false;
        if (child == None)
            return true;
        const IgnoreXErrors ignore(display.get());
        const bool desktop = showsDesktop(child, 2);
        if (XQLength(display.get()) > 0)
            drainSoon->start();
        return desktop;
    }

    struct Pointer {
        QPoint root; // in the server's pixels
        bool leftHeld = false;
        // Under XWayland: over no X window with a picture, so `root` is only where it was
        // last seen.
        bool unseen = false;
    };
    std::optional<Pointer> queryPointer() const {
        Window rootOut = None, child = None;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(display.get(), root, &rootOut, &child, &rx, &ry, &wx, &wy, &mask))
            return std::nullopt;
        if (XQLength(display.get()) > 0)
            drainSoon->start();
        return Pointer{QPoint(rx, ry), (mask & Button1Mask) != 0, xwayland && !drawn(child)};
    }

    // Whether `w` is a window with a picture, which the compositor can give the pointer to
    // (mutter keeps an input-only window over the whole root).
    bool drawn(Window w) const {
        if (w == None)
            return false;
        const IgnoreXErrors ignore(display.get());
        XWindowAttributes a{};
        return XGetWindowAttributes(display.get(), w, &a) && a.c_class == InputOutput;
    }

    void removeStrips(std::vector<Window>& which) {
        for (Window w : which)
            XDestroyWindow(display.get(), w);
        which.clear();
        XFlush(display.get());
    }

    // `areas` in the server's pixels; `eventMask` of each.
    std::vector<Window> placeStrips(const std::vector<QRect>& areas, long eventMask) {
        std::vector<Window> placed;
        XVisualInfo info{};
        if (!XMatchVisualInfo(display.get(), DefaultScreen(display.get()), 32, TrueColor, &info))
            return placed;
        if (!stripColormap)
            stripColormap = XCreateColormap(display.get(), root, info.visual, AllocNone);
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = 0;
        a.border_pixel = 0;
        a.colormap = stripColormap;
        a.event_mask = eventMask;
        // A type that wlroots' window manager gives no keyboard to when it maps.
        const Atom type = atom("_NET_WM_WINDOW_TYPE_NOTIFICATION");
        // Mutter tells a window that takes drops where a native program's drag is.
        const unsigned long xdndVersion = 5;
        for (const QRect& r : areas) {
            const Window w = XCreateWindow(
                display.get(), root, r.x(), r.y(), unsigned(r.width()), unsigned(r.height()), 0, 32,
                InputOutput, info.visual,
                CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &a);
            XChangeProperty(display.get(), w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
            XStoreName(display.get(), w, "Tenvo Dock edge");
            XChangeProperty(display.get(), w, xdndAware, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&xdndVersion), 1);
            XMapRaised(display.get(), w);
            placed.push_back(w);
        }
        XFlush(display.get());
        return placed;
    }
};

X11Desktop::X11Desktop(QObject* parent)
    : QObject(parent), screens_([this] {
          if (onScreensChanged)
              onScreensChanged();
      }) {
    mounts_ = std::make_unique<MountWatcher>([this] {
        if (onVolumesChanged)
            onVolumesChanged();
    });

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    x_ = std::make_unique<X11>(display);
    x_->drainSoon = std::make_unique<QTimer>();
    x_->drainSoon->setSingleShot(true);
    x_->drainSoon->setInterval(0);
    connect(x_->drainSoon.get(), &QTimer::timeout, this, &X11Desktop::drain);

    x_->xwayland =
        std::any_of(screens_.list().begin(), screens_.list().end(),
                    [](const QtScreen& s) { return s.name.startsWith(QLatin1String("XWAYLAND")); });
    x_->startRecord();
    if (!x_->recordContext)
        x_->selectPointer();
    x_->selectDragSelection();
    x_->selectActiveWindow();
    XFlush(display);
    frontmostPid_ = activePid();

    x_->notifier =
        std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    connect(x_->notifier.get(), &QSocketNotifier::activated, this, &X11Desktop::drain);
    if (x_->recordContext) {
        x_->recordNotifier = std::make_unique<QSocketNotifier>(
            ConnectionNumber(x_->recordData.get()), QSocketNotifier::Read);
        connect(x_->recordNotifier.get(), &QSocketNotifier::activated, this,
                &X11Desktop::drainRecord);
    }
    drain();
}

X11Desktop::~X11Desktop() = default;

bool X11Desktop::isConnected() const {
    return x_ != nullptr;
}

std::vector<ScreenInfo> X11Desktop::screens() const {
    return screens_.infos();
}

double X11Desktop::primaryBottom() const {
    return screens_.primaryBottom();
}

Point X11Desktop::pointerLocation() const {
    if (x_) {
        if (const auto pointer = x_->queryPointer()) {
            if (!pointer->unseen)
                return ScreenMapping::fromNative(pointer->root, screens_.list());
            // A native drag resting on a strip is where the pointer is.
            return x_->dragAt ? ScreenMapping::fromNative(*x_->dragAt, screens_.list()) : unseen;
        }
    }
    return Coordinates::fromQt(QCursor::pos(), primaryBottom());
}

bool X11Desktop::leftButtonHeld() const {
    if (x_) {
        if (const auto pointer = x_->queryPointer())
            return pointer->leftHeld;
    }
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool X11Desktop::pointerOverBareDesktop() const {
    // Without the server nothing is known to be bare: nothing kept is let go on a guess.
    // Under XWayland no X window there may be a native window as well as the desktop.
    return x_ && !x_->xwayland && x_->overBareDesktop();
}

void X11Desktop::watchEdges(const std::vector<Rect>& bands) {
    if (!x_ || !x_->xwayland || bands == x_->watched)
        return;
    x_->watched = bands;
    std::vector<QRect> areas;
    for (const Rect& b : bands)
        areas.push_back(Coordinates::toQt(b, primaryBottom()).toAlignedRect());
    x_->removeStrips(x_->strips);
    // The pointer that lands on a strip in one jump gets its Enter, not always a motion.
    x_->strips = x_->placeStrips(areas, EnterWindowMask);
}

void X11Desktop::followPress(bool on) {
    if (!x_ || !x_->xwayland || on == x_->followingPress)
        return;
    x_->followingPress = on;
    if (!on) {
        x_->removeStrips(x_->pressStrips);
        return;
    }
    // Where the compositor gives the pointer to whatever lies under it even with a button
    // held (sway), the press ends when the pointer comes back over an X window: at a strip
    // on a screen's side the pressed window still hears where, and that is where it ends.
    constexpr int thickness = 2;
    std::vector<QRect> areas;
    for (const QtScreen& s : screens_.list()) {
        const QRect g = s.geometry;
        areas.push_back(QRect(g.left(), g.top(), g.width(), thickness));
        areas.push_back(QRect(g.left(), g.bottom() - thickness + 1, g.width(), thickness));
        areas.push_back(QRect(g.left(), g.top(), thickness, g.height()));
        areas.push_back(QRect(g.right() - thickness + 1, g.top(), thickness, g.height()));
    }
    x_->pressStrips = x_->placeStrips(areas, NoEventMask);
}

long X11Desktop::dragChangeCount() const {
    return drag_.changeCount();
}

bool X11Desktop::dragHasFiles() const {
    return drag_.hasFiles();
}

qint64 X11Desktop::frontmostPid() const {
    return frontmostPid_;
}

void X11Desktop::drain() {
    Display* d = x_->display.get();
    bool moved = false;
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == GenericEvent && event.xcookie.extension == x_->xiOpcode) {
            if (!XGetEventData(d, &event.xcookie))
                continue;
            const int type = event.xcookie.evtype;
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            const int button = type == XI_RawButtonPress ? raw->detail : 0;
            const unsigned long time = type == XI_RawButtonPress ? raw->time : 0;
            XFreeEventData(d, &event.xcookie);
            if (button == Button1 || button == Button3) {
                // Keep the order: a move before the press is announced before it.
                if (std::exchange(moved, false))
                    pointerMoved();
                if (const auto pointer = x_->queryPointer())
                    announce(button == Button1 ? PointerEvent::Kind::leftDown
                                               : PointerEvent::Kind::rightDown,
                             pointer->root, button == Button1 || pointer->leftHeld, time);
            } else if (type == XI_RawMotion || type == XI_Motion) {
                moved = true;
            }
        } else if (x_->fixesEventBase >= 0 &&
                   event.type == x_->fixesEventBase + XFixesSelectionNotify) {
            const auto& e = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
            // Drag sources answer only for the time they took the selection at (Qt does).
            if (e.selection == x_->xdndSelection)
                selectionOwnerChanged(e.owner, e.selection_timestamp);
        } else if (event.type == SelectionNotify && event.xselection.requestor == x_->requestor) {
            selectionConverted(event.xselection.property, event.xselection.time);
        } else if (event.type == ClientMessage && x_->isStrip(event.xclient.window)) {
            // No pointer event reaches the server during a native drag: its position is the
            // pointer's, with the button held.
            if (const std::optional<QPoint> at = x_->dragMessage(event.xclient)) {
                lastMotion_.reset();
                announce(PointerEvent::Kind::moved, *at, true);
            }
        } else if (event.type == EnterNotify && x_->isStrip(event.xcrossing.window)) {
            const XCrossingEvent& e = event.xcrossing;
            announce(PointerEvent::Kind::moved, QPoint(e.x_root, e.y_root),
                     (e.state & Button1Mask) != 0, e.time);
        } else if (event.type == PropertyNotify && event.xproperty.atom == x_->activeWindow) {
            activeWindowChanged();
        }
    }
    if (moved)
        pointerMoved();
}

void X11Desktop::drainRecord() {
    XRecordProcessReplies(x_->recordData.get());
    for (const X11::Recorded& e : std::exchange(x_->recorded, {}))
        announce(e.kind, e.root, e.leftHeld, e.time);
}

void X11Desktop::pointerMoved() {
    if (const auto pointer = x_->queryPointer())
        announce(PointerEvent::Kind::moved, pointer->root, pointer->leftHeld);
}

void X11Desktop::announce(PointerEvent::Kind kind, QPoint root, bool leftHeld, unsigned long time) {
    const Point p = ScreenMapping::fromNative(root, screens_.list());
    if (kind == PointerEvent::Kind::moved && std::exchange(lastMotion_, p) == p)
        return;
    if (onPointer)
        onPointer({kind, p, leftHeld, drag_.changeCountAt(time)});
}

void X11Desktop::selectionOwnerChanged(unsigned long owner, unsigned long time) {
    // A released selection is no new drag: the count and the answer stay, as a pasteboard
    // keeps its last contents.
    if (owner == None)
        return;
    x_->dragAt.reset();
    x_->dragLast.reset();
    drag_.ownerChanged(time);
    XConvertSelection(x_->display.get(), x_->xdndSelection, x_->uriList, x_->transfer,
                      x_->requestor, time);
    XFlush(x_->display.get());
}

void X11Desktop::selectionConverted(unsigned long property, unsigned long time) {
    bool hasFiles = false;
    if (property != None) {
        Display* d = x_->display.get();
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The beginning of the list is enough to see file URLs.
        if (XGetWindowProperty(d, x_->requestor, property, 0, 64 * 1024, True, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success) {
            const XBuffer buffer(data);
            // A list too long for one property comes in pieces (INCR); a source that offers
            // that much as a uri-list is dragging files.
            if (type == x_->incr)
                hasFiles = true;
            else if (format == 8 && buffer)
                hasFiles = DragPasteboard::hasFileUrls(
                    QByteArray(reinterpret_cast<const char*>(buffer.get()), qsizetype(count)));
        }
    }
    drag_.answered(time, hasFiles);
    // A native drag resting on a strip told where it is before its files were known.
    if (x_->dragAt && drag_.hasFiles()) {
        lastMotion_.reset();
        announce(PointerEvent::Kind::moved, *x_->dragAt, true);
    }
}

void X11Desktop::activeWindowChanged() {
    const qint64 pid = activePid();
    if (pid == frontmostPid_)
        return;
    frontmostPid_ = pid;
    if (pid != 0 && onAppActivated)
        onAppActivated();
}

qint64 X11Desktop::activePid() const {
    Display* d = x_->display.get();
    const IgnoreXErrors ignore(d);
    const auto window = firstItem(d, x_->root, x_->activeWindow);
    if (!window || *window == None)
        return 0;
    const auto pid = firstItem(d, *window, x_->wmPid);
    return pid ? qint64(*pid) : 0;
}
