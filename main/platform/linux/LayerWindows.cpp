#include "platform/linux/LayerWindows.h"

#include "platform/PanelWindow.h"
#include "platform/Trace.h"

#include "platform/linux/LayerShellProtocol.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <cstring>
#include <wayland-client.h>

namespace {

QPlatformNativeInterface* native() {
    return QGuiApplication::platformNativeInterface();
}

bool floats(const QWindow& w) {
    if (w.parent() || w.windowStates().testFlag(Qt::WindowFullScreen) ||
        w.inherits("QShapedPixmapWindow"))
        return false;
    return w.type() == Qt::Popup || w.type() == Qt::ToolTip ||
           w.flags().testFlag(Qt::FramelessWindowHint);
}

// The screen that holds most of `r`; the primary one when none does.
QScreen* outputFor(const QRect& r) {
    QScreen* best = QGuiApplication::primaryScreen();
    long long most = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->geometry() & r;
        const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (area > most) {
            most = area;
            best = s;
        }
    }
    return best;
}

void trace(const QWindow& w, const QString& what) {
    if (!Trace::enabled())
        return;
    QString name = w.title();
    if (name.isEmpty())
        name = w.type() == Qt::Popup ? QStringLiteral("menu") : QStringLiteral("untitled");
    Trace::line(qPrintable(QStringLiteral("layer surface: %1 %2").arg(name, what)));
}

} // namespace

struct LayerWindows::Wayland {
    wl_display* display = nullptr;
    // The first configure of each new surface is awaited on a queue of our own; later events
    // go to Qt's, which dispatches them on the main thread.
    wl_event_queue* queue = nullptr;
    zwlr_layer_shell_v1* shell = nullptr;

    ~Wayland() {
        if (shell)
            zwlr_layer_shell_v1_destroy(shell);
        if (queue)
            wl_event_queue_destroy(queue);
    }

    static void global(void* data, wl_registry* r, uint32_t name, const char* interface, uint32_t) {
        auto* w = static_cast<Wayland*>(data);
        if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) != 0 || w->shell)
            return;
        w->shell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(r, name, &zwlr_layer_shell_v1_interface, 1));
    }
    static void globalRemove(void*, wl_registry*, uint32_t) {}
    static constexpr wl_registry_listener registryListener{global, globalRemove};
};

struct LayerWindows::Surface {
    LayerWindows* owner = nullptr;
    QPointer<QWindow> window;
    zwlr_layer_surface_v1* layer = nullptr;
    QScreen* screen = nullptr;
    QRect placed;
    // Asked for the keyboard before it had a surface.
    bool wantsKeyboard = false;
    // A menu counted among those shown.
    bool menuShown = false;
    // Moved onto another output while a button was held.
    bool elsewhere = false;
    uint32_t keyboard = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;

    ~Surface() { drop(); }
    void drop() {
        if (layer)
            zwlr_layer_surface_v1_destroy(std::exchange(layer, nullptr));
    }

    static void configure(void*, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t,
                          uint32_t) {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
    }
    // The output went: the window gets a surface on another.
    static void closed(void* data, zwlr_layer_surface_v1*) {
        auto* s = static_cast<Surface*>(data);
        QMetaObject::invokeMethod(
            s->owner,
            [owner = s->owner, window = s->window] {
                if (window)
                    owner->renew(*window);
            },
            Qt::QueuedConnection);
    }
    static constexpr zwlr_layer_surface_v1_listener listener{configure, closed};
};

LayerWindows::LayerWindows() : w_(std::make_unique<Wayland>()) {
    w_->display = static_cast<wl_display*>(native()->nativeResourceForIntegration("wl_display"));
    if (!w_->display)
        return;
    w_->queue = wl_display_create_queue(w_->display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(w_->display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), w_->queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry, &Wayland::registryListener, w_.get());
    wl_display_roundtrip_queue(w_->display, w_->queue);
    wl_registry_destroy(registry);
    qGuiApp->installEventFilter(this);
}

LayerWindows::~LayerWindows() = default;

bool LayerWindows::available() const {
    return w_->shell != nullptr;
}

bool LayerWindows::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWindowType() || !w_->shell)
        return false;
    auto* window = static_cast<QWindow*>(watched);
    const auto found = surfaces_.find(window);
    Surface* surface = found != surfaces_.end() ? found->second.get() : nullptr;
    switch (event->type()) {
    case QEvent::Show:
        // Before Qt makes the window's surface: it must get no role of Qt's.
        if (!floats(*window))
            break;
        window->setFlag(Qt::BypassWindowManagerHint);
        if (!surface) {
            auto made = std::make_unique<Surface>();
            made->owner = this;
            made->window = window;
            surface = made.get();
            surfaces_.emplace(window, std::move(made));
            // A menu that goes while shown counts as closed: the covers beneath menus must
            // not outlive them.
            connect(window, &QObject::destroyed, this, [this, window] {
                if (const auto gone = surfaces_.find(window); gone != surfaces_.end()) {
                    menuHidden(*gone->second);
                    surfaces_.erase(gone);
                }
            });
        }
        surface->drop();
        if (window->type() == Qt::Popup && !surface->menuShown) {
            surface->menuShown = true;
            if (menus_++ == 0 && onMenus)
                onMenus(true);
        }
        break;
    case QEvent::Expose:
        if (surface && !surface->layer && window->isVisible())
            giveRole(*window, *surface);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (surface && surface->layer && window->geometry() != surface->placed) {
            // A new surface would end the pointer's grab of a window dragged by a held
            // button: it changes outputs once the buttons are up, and meanwhile lies beyond
            // the old one's edge.
            surface->elsewhere = outputFor(window->geometry()) != surface->screen;
            if (surface->elsewhere && QGuiApplication::mouseButtons() == Qt::NoButton) {
                renew(*window);
            } else {
                place(*window, *surface);
                wl_surface_commit(
                    static_cast<wl_surface*>(native()->nativeResourceForWindow("surface", window)));
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (surface && surface->elsewhere && QGuiApplication::mouseButtons() == Qt::NoButton)
            renew(*window);
        break;
    case QEvent::MouseButtonPress:
        // Once the press is handled: the window code says by then whether it takes keys.
        if (surface && surface->layer)
            QMetaObject::invokeMethod(
                this, [this, w = QPointer<QWindow>(window)] { takeKeyboard(w); },
                Qt::QueuedConnection);
        break;
    case QEvent::DynamicPropertyChange:
        // The window code asks for the keyboard (PanelWindow::takeKeyboard) where X11 would
        // activate the window: a column opened, the search field called up.
        if (surface && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
                           PanelWindow::keyboardProperty) {
            if (surface->layer)
                takeKeyboard(window);
            else
                surface->wantsKeyboard = true;
        }
        break;
    case QEvent::Enter:
        if (surface)
            under_ = window;
        break;
    case QEvent::Leave:
        // sway 1.7 keeps the keyboard with a layer surface that has it whatever the user
        // clicks next: it goes back when the pointer leaves for another program's window
        // (Qt tells of the leave before the enter into another window of the program).
        if (under_ == window) {
            under_.clear();
            QMetaObject::invokeMethod(this, &LayerWindows::releaseKeyboardIfAway,
                                      Qt::QueuedConnection);
        }
        break;
    case QEvent::Hide:
        if (surface && surface->layer) {
            surface->drop();
            trace(*window, QStringLiteral("gone"));
        }
        if (surface)
            menuHidden(*surface);
        break;
    default:
        break;
    }
    return false;
}

void LayerWindows::giveRole(QWindow& window, Surface& surface) {
    auto* wl = static_cast<wl_surface*>(native()->nativeResourceForWindow("surface", &window));
    if (!wl)
        return;
    surface.screen = outputFor(window.geometry());
    auto* output =
        static_cast<wl_output*>(native()->nativeResourceForScreen("output", surface.screen));
    const bool menu = window.type() == Qt::Popup;
    const bool label = window.type() == Qt::ToolTip;
    surface.layer = zwlr_layer_shell_v1_get_layer_surface(
        w_->shell, wl, output,
        menu || label ? ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY : ZWLR_LAYER_SHELL_V1_LAYER_TOP,
        "tenvo-dock");
    // sway gives the keyboard to a surface that may take it as soon as it maps: a dock
    // coming in must not take it from the program the user types in.
    const bool active = std::exchange(surface.wantsKeyboard, false) && !label &&
                        !window.flags().testFlag(Qt::WindowDoesNotAcceptFocus);
    surface.keyboard = menu || active ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE
                                      : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface.layer, surface.keyboard);
    zwlr_layer_surface_v1_set_anchor(surface.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Placed against the output's edges, whatever space panels keep for themselves.
    zwlr_layer_surface_v1_set_exclusive_zone(surface.layer, -1);
    zwlr_layer_surface_v1_add_listener(surface.layer, &Surface::listener, &surface);
    place(window, surface);
    wl_surface_commit(wl);
    // Qt draws once the expose under way is handled: the compositor's first configure must
    // have been answered by then.
    wl_display_roundtrip_queue(w_->display, w_->queue);
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(surface.layer), nullptr);
}

void LayerWindows::place(QWindow& window, Surface& surface) {
    const QRect g = window.geometry();
    const QRect output = surface.screen->geometry();
    zwlr_layer_surface_v1_set_size(surface.layer, uint32_t(std::max(g.width(), 1)),
                                   uint32_t(std::max(g.height(), 1)));
    zwlr_layer_surface_v1_set_margin(surface.layer, g.y() - output.y(), 0, 0, g.x() - output.x());
    surface.placed = g;
    trace(window, QStringLiteral("%1,%2 %3x%4 on %5")
                      .arg(g.x())
                      .arg(g.y())
                      .arg(g.width())
                      .arg(g.height())
                      .arg(surface.screen->name()));
}

void LayerWindows::menuHidden(Surface& surface) {
    if (!std::exchange(surface.menuShown, false))
        return;
    if (--menus_ == 0 && onMenus)
        onMenus(false);
}

// A window that takes keys asks for the keyboard: the compositor gives it at once only to a
// surface that asks for it alone.
void LayerWindows::takeKeyboard(QWindow* window) {
    const auto found = surfaces_.find(window);
    if (!window || found == surfaces_.end() || !found->second->layer ||
        window->type() == Qt::ToolTip || window->flags().testFlag(Qt::WindowDoesNotAcceptFocus) ||
        found->second->keyboard != ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE)
        return;
    setKeyboard(*window, *found->second, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
}

void LayerWindows::releaseKeyboardIfAway() {
    if (under_)
        return;
    for (const auto& [window, surface] : surfaces_)
        if (surface->layer && window->type() != Qt::Popup &&
            surface->keyboard != ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE)
            setKeyboard(*window, *surface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
}

void LayerWindows::setKeyboard(QWindow& window, Surface& surface, uint32_t keyboard) {
    surface.keyboard = keyboard;
    zwlr_layer_surface_v1_set_keyboard_interactivity(surface.layer, keyboard);
    wl_surface_commit(
        static_cast<wl_surface*>(native()->nativeResourceForWindow("surface", &window)));
}

// Qt makes a new surface when its platform window is shown again; Qt's window stays shown.
void LayerWindows::renew(QWindow& window) {
    const auto found = surfaces_.find(&window);
    if (found == surfaces_.end())
        return;
    found->second->drop();
    found->second->elsewhere = false;
    if (QPlatformWindow* platform = window.handle(); platform && window.isVisible()) {
        platform->setVisible(false);
        platform->setVisible(true);
    }
}
