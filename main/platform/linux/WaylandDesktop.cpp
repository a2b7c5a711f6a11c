#include "platform/linux/WaylandDesktop.h"

#include "platform/linux/EdgeSensors.h"
#include "platform/linux/LayerWindows.h"
#include "platform/linux/MountWatcher.h"

#include "platform/linux/LayerShellProtocol.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <cstring>
#include <wayland-client.h>

WaylandDesktop::WaylandDesktop(QObject* parent)
    : QObject(parent), screens_([this] {
          if (onScreensChanged)
              onScreensChanged();
      }) {
    windows_ = std::make_unique<LayerWindows>();
    sensors_ = std::make_unique<EdgeSensors>([this](const EdgeSensors::Event& e) {
        using Kind = EdgeSensors::Event::Kind;
        switch (e.kind) {
        case Kind::moved:
            // The pointer comes onto a surface with no button held: a press elsewhere keeps
            // it where it began until released.
            if (!overSensor_)
                leftHeld_ = false;
            overSensor_ = e.at;
            announce(PointerEvent::Kind::moved, e.at);
            break;
        case Kind::dragged:
            // A drag holds the button that began it in another program.
            leftHeld_ = true;
            dragCount_ = e.drag;
            dragHasFiles_ = e.files;
            overSensor_ = e.at;
            announce(PointerEvent::Kind::moved, e.at);
            break;
        case Kind::left:
            if (overSensor_ && leftHeld_ && dragCount_ == e.drag)
                leftHeld_ = false;
            overSensor_.reset();
            break;
        case Kind::leftDown:
            leftHeld_ = true;
            closeMenus();
            announce(PointerEvent::Kind::leftDown, e.at);
            break;
        case Kind::leftUp:
            leftHeld_ = false;
            break;
        case Kind::rightDown:
            closeMenus();
            announce(PointerEvent::Kind::rightDown, e.at);
            break;
        }
    });
    windows_->onMenus = [this](bool open) { sensors_->cover(open); };
    mounts_ = std::make_unique<MountWatcher>([this] {
        if (onVolumesChanged)
            onVolumesChanged();
    });
    qGuiApp->installEventFilter(this);
}

WaylandDesktop::~WaylandDesktop() = default;

bool WaylandDesktop::available() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool found = false;
    const auto global = [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
            *static_cast<bool*>(data) = true;
    };
    const wl_registry_listener listener{global, [](void*, wl_registry*, uint32_t) {}};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &found);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return found;
}

std::vector<ScreenInfo> WaylandDesktop::screens() const {
    return screens_.infos();
}

double WaylandDesktop::primaryBottom() const {
    return screens_.primaryBottom();
}

Point WaylandDesktop::pointerLocation() const {
    if (const std::optional<QPointF> at = overWindow_ ? overWindow_ : overSensor_)
        return Coordinates::fromQt(*at, primaryBottom());
    return unseen;
}

bool WaylandDesktop::leftButtonHeld() const {
    return leftHeld_;
}

bool WaylandDesktop::pointerOverBareDesktop() const {
    // Nothing shows whether what lies under the pointer is the desktop or another program's
    // window: nothing kept is let go on a guess.
    return false;
}

long WaylandDesktop::dragChangeCount() const {
    return dragCount_;
}

bool WaylandDesktop::dragHasFiles() const {
    return dragHasFiles_;
}

qint64 WaylandDesktop::frontmostPid() const {
    return 0;
}

void WaylandDesktop::watchEdges(const std::vector<Rect>& bands) {
    if (bands == watched_)
        return;
    watched_ = bands;
    std::vector<QRect> areas;
    for (const Rect& b : bands)
        areas.push_back(Coordinates::toQt(b, primaryBottom()).toAlignedRect());
    sensors_->watch(areas);
}

bool WaylandDesktop::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    switch (event->type()) {
    case QEvent::Enter: {
        entered_ = window;
        leftHeld_ = false;
        overWindow_ = static_cast<QEnterEvent*>(event)->globalPosition();
        announce(PointerEvent::Kind::moved, *overWindow_);
        break;
    }
    case QEvent::Leave:
        if (entered_ == window) {
            entered_.clear();
            overWindow_.reset();
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && e->buttons() == e->button())
            grab_ = Grab{window, e->globalPosition(), e->position()};
        QPointF at = e->globalPosition();
        // While a held button keeps the pointer with a window that moves (the dock dragged by
        // its grip), compositors differ in what they give positions against: wlroots keeps
        // where the window was at the press, KWin takes its new place once it has a new
        // surface (moved to another edge), where Qt's global position is right. Of the two,
        // the one nearer where the pointer was is taken: between two motions the window
        // moves by far more than the pointer.
        if (grab_ && grab_->window == window) {
            const QPointF fromPress = grab_->global + (e->position() - grab_->local);
            if (!overWindow_ || (fromPress - *overWindow_).manhattanLength() <
                                    (at - *overWindow_).manhattanLength())
                at = fromPress;
        }
        if (e->buttons() == Qt::NoButton)
            grab_.reset();
        if (entered_ || grab_)
            overWindow_ = at;
        leftHeld_ = e->buttons().testFlag(Qt::LeftButton);
        if (event->type() == QEvent::MouseMove)
            announce(PointerEvent::Kind::moved, at);
        else if (event->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton)
            announce(PointerEvent::Kind::leftDown, at);
        else if (event->type() == QEvent::MouseButtonPress && e->button() == Qt::RightButton)
            announce(PointerEvent::Kind::rightDown, at);
        break;
    }
    default:
        break;
    }
    return false;
}

// A press outside the program's windows, which Qt does not see, closes its menus as it
// would on X11.
void WaylandDesktop::closeMenus() {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->type() == Qt::Popup && w->isVisible())
            w->close();
}

void WaylandDesktop::announce(PointerEvent::Kind kind, QPointF at) {
    const Point p = Coordinates::fromQt(at, primaryBottom());
    if (kind == PointerEvent::Kind::moved && std::exchange(lastMotion_, p) == p)
        return;
    if (onPointer)
        onPointer({kind, p, leftHeld_, dragCount_});
}
