/*
 * Lays transparent layer-shell surfaces over screen areas, on a Wayland connection of its own, and
 * turns the pointer and drag events they receive into Events in layout coordinates. The
 * constructor connects, binds the globals and starts a socket notifier; from then on dispatch()
 * runs the listener functions from Qt's event loop. An enter stores the surface's sensor in
 * `under`, which motion and buttons need and a leave clears. watch() replaces the sensors and
 * keeps their areas, so that they can be rebuilt when outputs change, while cover() adds or
 * removes one surface per output. Without a usable connection w_ is empty and both do nothing.
 */
#include "platform/linux/EdgeSensors.h"

#include "platform/linux/LayerShellProtocol.h"
#include "xdg-output-unstable-v1-client.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstring>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// One surface and the area it covers in layout coordinates. Its address is the data of its layer
// listener, so it is held by unique_ptr and must not move.
struct Sensor {
    QRect area;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_buffer* buffer = nullptr;
    // No buffer is to be attached any more: it already was, or the compositor closed the surface.
    bool shown = false;
};

// A clear buffer of `size`; null when shared memory cannot be had.
wl_buffer* clearBuffer(wl_shm* shm, QSize size) {
    // Four bytes per ARGB8888 pixel: an area of 100 by 2 has a stride of 400 and takes 800 bytes.
    const int stride = size.width() * 4;
    const int bytes = stride * size.height();
    const int fd = memfd_create("tenvo-dock-edge", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    wl_buffer* buffer = nullptr;
    // A new file reads as zeros: transparent pixels.
    if (ftruncate(fd, bytes) == 0) {
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, bytes);
        buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride,
                                           WL_SHM_FORMAT_ARGB8888);
        // The buffer keeps the pool's memory alive on the compositor's side, and the library sent
        // a duplicate of the descriptor, so both handles can go at once.
        wl_shm_pool_destroy(pool);
    }
    close(fd);
    return buffer;
}

} // namespace

// Holds the connection with all its objects. The listeners are plain static functions; their
// `data` is this object, an Output or a Sensor, depending on the table they stand in.
struct EdgeSensors::Wayland {
    // Its address is given to the xdg-output listener, so `screens` holds pointers and may grow
    // without moving it. `w` leads from there back to the connection.
    struct Output {
        Wayland* w = nullptr;
        uint32_t name = 0;
        wl_output* output = nullptr;
        zxdg_output_v1* xdg = nullptr;
        // Filled by separate position and size events; until then it is empty and contains no
        // point, so no sensor is placed on the output.
        QRect logical;
    };

    EdgeSensors* owner;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    zwlr_layer_shell_v1* shell = nullptr;
    zxdg_output_manager_v1* outputs = nullptr;
    wl_data_device_manager* dataManager = nullptr;
    wl_data_device* dataDevice = nullptr;
    // What the drag under way offers.
    wl_data_offer* offer = nullptr;
    bool offerHasFiles = false;
    int drags = 0;
    std::vector<std::unique_ptr<Output>> screens;
    // Kept even where no output holds an area yet, so that a later output can still bring its
    // sensor.
    std::vector<QRect> areas; // watched
    std::vector<std::unique_ptr<Sensor>> sensors;
    std::vector<std::unique_ptr<Sensor>> covers;
    // Points into `sensors` or `covers`; remove() has to clear it before the sensor it names is
    // deleted.
    const Sensor* under = nullptr; // the sensor the pointer is over

    explicit Wayland(EdgeSensors* o) : owner(o) {}
    // Also runs on a half-made connection, when the constructor gives up, hence the null checks.
    // Surfaces and other dependent objects go before the globals that made them, and the display
    // goes last.
    ~Wayland() {
        remove(sensors);
        remove(covers);
        dropOffer();
        if (dataDevice)
            wl_data_device_destroy(dataDevice);
        if (pointer)
            wl_pointer_destroy(pointer);
        for (const auto& o : screens)
            forget(*o);
        const auto destroy = [](auto* p, auto f) {
            if (p)
                f(p);
        };
        destroy(outputs, zxdg_output_manager_v1_destroy);
        destroy(dataManager, wl_data_device_manager_destroy);
        destroy(shell, zwlr_layer_shell_v1_destroy);
        destroy(seat, wl_seat_destroy);
        destroy(shm, wl_shm_destroy);
        destroy(compositor, wl_compositor_destroy);
        destroy(registry, wl_registry_destroy);
        if (display)
            wl_display_disconnect(display);
    }
    Wayland(const Wayland&) = delete;
    Wayland& operator=(const Wayland&) = delete;

    static void forget(Output& o) {
        if (o.xdg)
            zxdg_output_v1_destroy(o.xdg);
        wl_output_destroy(o.output);
    }

    void report(Event::Kind kind, QPointF at) const {
        if (owner->onEvent_)
            owner->onEvent_({kind, at, drags, offerHasFiles});
    }

    // -- the registry -----------------------------------------------------------------
    static void global(void* data, wl_registry* r, uint32_t name, const char* interface,
                       uint32_t version) {
        auto* w = static_cast<Wayland*>(data);
        const auto is = [interface](const wl_interface& i) {
            return std::strcmp(interface, i.name) == 0;
        };
        // Binds at most the version the listener tables here are written for, since a higher one
        // could send events they lack. With 5 wanted, an offer of 9 gives 5 and an offer of 3
        // gives 3.
        const auto bind = [&](const wl_interface& i, uint32_t wanted) {
            return wl_registry_bind(r, name, &i, std::min(version, wanted));
        };
        if (is(wl_compositor_interface) && !w->compositor) {
            w->compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
        } else if (is(wl_shm_interface) && !w->shm) {
            w->shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
        } else if (is(wl_seat_interface) && !w->seat) {
            w->seat = static_cast<wl_seat*>(bind(wl_seat_interface, 5));
            wl_seat_add_listener(w->seat, &seatListener, w);
        } else if (is(wl_data_device_manager_interface) && !w->dataManager) {
            w->dataManager =
                static_cast<wl_data_device_manager*>(bind(wl_data_device_manager_interface, 3));
            // Globals come in no fixed order. If the seat is not there yet, this does nothing and
            // capabilities() tries again.
            w->listenToDrags();
        } else if (is(zwlr_layer_shell_v1_interface) && !w->shell) {
            w->shell = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 1));
        } else if (is(zxdg_output_manager_v1_interface) && !w->outputs) {
            w->outputs =
                static_cast<zxdg_output_manager_v1*>(bind(zxdg_output_manager_v1_interface, 1));
            // Outputs announced before this manager could not be described then; later ones are
            // described as they arrive.
            for (const auto& o : w->screens)
                w->describe(*o);
        } else if (is(wl_output_interface)) {
            auto o = std::make_unique<Output>();
            o->w = w;
            o->name = name;
            o->output = static_cast<wl_output*>(bind(wl_output_interface, 1));
            // The listener gets the Output's address here; moving the unique_ptr into the list
            // below leaves that address unchanged.
            w->describe(*o);
            w->screens.push_back(std::move(o));
        }
    }

    static void globalRemove(void* data, wl_registry*, uint32_t name) {
        auto* w = static_cast<Wayland*>(data);
        const auto gone = std::find_if(w->screens.begin(), w->screens.end(),
                                       [name](const auto& o) { return o->name == name; });
        // The name may belong to another kind of global, whose removal is ignored here.
        if (gone == w->screens.end())
            return;
        forget(**gone);
        w->screens.erase(gone);
        w->watch(w->areas);
    }

    static constexpr wl_registry_listener registryListener{global, globalRemove};

    // -- outputs: their place in the layout comes from xdg-output -----------------------
    void describe(Output& o) {
        if (!outputs || o.xdg)
            return;
        o.xdg = zxdg_output_manager_v1_get_xdg_output(outputs, o.output);
        zxdg_output_v1_add_listener(o.xdg, &xdgOutputListener, &o);
    }

    // Only stores the value: position and size come one after the other, and rebuilding waits for
    // outputDone().
    static void logicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
        static_cast<Output*>(data)->logical.moveTopLeft({x, y});
    }
    static void logicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
        static_cast<Output*>(data)->logical.setSize({width, height});
    }
    // An output that came or moved may now hold areas watched before.
    static void outputDone(void* data, zxdg_output_v1*) {
        Wayland* w = static_cast<Output*>(data)->w;
        w->watch(w->areas);
    }
    static void outputText(void*, zxdg_output_v1*, const char*) {}
    static constexpr zxdg_output_v1_listener xdgOutputListener{logicalPosition, logicalSize,
                                                               outputDone, outputText, outputText};

    // -- the pointer --------------------------------------------------------------------
    static void capabilities(void* data, wl_seat* seat, uint32_t caps) {
        auto* w = static_cast<Wayland*>(data);
        // The event tells the whole set of capabilities and can repeat, so only a change from what
        // is held now acts.
        const bool has = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
        if (has && !w->pointer) {
            w->pointer = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(w->pointer, &pointerListener, w);
            w->listenToDrags();
        } else if (!has && w->pointer) {
            wl_pointer_destroy(w->pointer);
            w->pointer = nullptr;
            w->under = nullptr;
        }
    }
    static void seatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener seatListener{capabilities, seatName};

    // From surface to layout coordinates: 3.5, 10 on a sensor at 1920, 0 becomes 1923.5, 10. Needs
    // `under` to be set.
    QPointF at(wl_fixed_t x, wl_fixed_t y) const {
        return QPointF(under->area.topLeft()) +
               QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    // Leave and button events carry no position, so the last one seen is reported with them.
    QPointF last;

    static void enter(void* data, wl_pointer*, uint32_t, wl_surface* surface, wl_fixed_t x,
                      wl_fixed_t y) {
        auto* w = static_cast<Wayland*>(data);
        // A surface that is no sensor gives null, and moved() then reports nothing.
        w->under = w->find(surface);
        w->moved(x, y, Event::Kind::moved);
    }
    // The pointer, or a drag, moved over the sensor it is over.
    void moved(wl_fixed_t x, wl_fixed_t y, Event::Kind kind) {
        if (!under)
            return;
        last = at(x, y);
        report(kind, last);
    }
    void left() {
        // Cleared before the report, so a second leave without an enter between them reports
        // nothing.
        if (std::exchange(under, nullptr))
            report(Event::Kind::left, last);
    }

    static void leave(void* data, wl_pointer*, uint32_t, wl_surface*) {
        static_cast<Wayland*>(data)->left();
    }
    static void motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Wayland*>(data)->moved(x, y, Event::Kind::moved);
    }
    static void button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                       uint32_t state) {
        auto* w = static_cast<Wayland*>(data);
        if (!w->under)
            return;
        const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
        // The left button is reported both ways, the right one only when pressed; other buttons
        // are ignored.
        if (button == BTN_LEFT)
            w->report(pressed ? Event::Kind::leftDown : Event::Kind::leftUp, w->last);
        else if (button == BTN_RIGHT && pressed)
            w->report(Event::Kind::rightDown, w->last);
    }
    static void axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void frame(void*, wl_pointer*) {}
    static void axisSource(void*, wl_pointer*, uint32_t) {}
    static void axisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void axisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    // The last slot is for an event of a later version than the 5 that global() binds at most, so
    // it is never called.
    static constexpr wl_pointer_listener pointerListener{
        enter, leave, motion, button, axis, frame, axisSource, axisStop, axisDiscrete, nullptr};

    // -- drags -------------------------------------------------------------------------
    void listenToDrags() {
        // Needs both the seat and the manager, whichever comes last, and makes the device only
        // once however often it is called.
        if (!dataManager || !seat || dataDevice)
            return;
        dataDevice = wl_data_device_manager_get_data_device(dataManager, seat);
        wl_data_device_add_listener(dataDevice, &dataDeviceListener, this);
    }

    void dropOffer() {
        if (offer)
            wl_data_offer_destroy(std::exchange(offer, nullptr));
        offerHasFiles = false;
    }

    static void offered(void* data, wl_data_offer*, const char* type) {
        if (std::strcmp(type, "text/uri-list") == 0)
            static_cast<Wayland*>(data)->offerHasFiles = true;
    }
    static void sourceActions(void*, wl_data_offer*, uint32_t) {}
    static void action(void*, wl_data_offer*, uint32_t) {}
    static constexpr wl_data_offer_listener offerListener{offered, sourceActions, action};

    // Each offer comes before the enter that carries it, its types with it.
    static void dataOffer(void* data, wl_data_device*, wl_data_offer* o) {
        auto* w = static_cast<Wayland*>(data);
        // An offer belongs to this client until destroyed, so the previous one goes first. That
        // also resets offerHasFiles before the new offer's types come in.
        w->dropOffer();
        w->offer = o;
        wl_data_offer_add_listener(o, &offerListener, w);
    }
    static void dragEnter(void* data, wl_data_device*, uint32_t, wl_surface* surface, wl_fixed_t x,
                          wl_fixed_t y, wl_data_offer* o) {
        auto* w = static_cast<Wayland*>(data);
        // A drag without an offer carries no data for this client and is treated as being over no
        // sensor.
        w->under = o ? w->find(surface) : nullptr;
        // Each enter comes with an offer of its own: counted as a new drag, which is what
        // the dock asks (a drag began since a press).
        if (w->under)
            ++w->drags;
        w->moved(x, y, Event::Kind::dragged);
    }
    static void dragLeave(void* data, wl_data_device*) { static_cast<Wayland*>(data)->left(); }
    static void dragMotion(void* data, wl_data_device*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Wayland*>(data)->moved(x, y, Event::Kind::dragged);
    }
    static void dragDrop(void*, wl_data_device*) {}
    // Only a client with the keyboard hears of the clipboard; never these sensors.
    static void selection(void*, wl_data_device*, wl_data_offer*) {}
    static constexpr wl_data_device_listener dataDeviceListener{dataOffer,  dragEnter, dragLeave,
                                                                dragMotion, dragDrop,  selection};

    // -- the sensors --------------------------------------------------------------------
    static void configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t,
                          uint32_t) {
        auto* s = static_cast<Sensor*>(data);
        // Each configure has to be acknowledged, but the buffer is attached only after the first:
        // the protocol forbids attaching one earlier. Without a buffer the surface stays unmapped
        // and gets no input.
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        if (s->shown || !s->buffer)
            return;
        s->shown = true;
        wl_surface_attach(s->surface, s->buffer, 0, 0);
        wl_surface_damage(s->surface, 0, 0, s->area.width(), s->area.height());
        wl_surface_commit(s->surface);
    }
    // Counting as shown keeps configure() from attaching a buffer to a surface the compositor has
    // closed.
    static void closed(void* data, zwlr_layer_surface_v1*) {
        // The output went; the new screens bring new sensors.
        static_cast<Sensor*>(data)->shown = true;
    }
    static constexpr zwlr_layer_surface_v1_listener layerListener{configure, closed};

    void remove(std::vector<std::unique_ptr<Sensor>>& list) {
        for (const auto& s : list) {
            // The pointer may be over a sensor that is about to go; `under` would dangle. The
            // layer surface is destroyed before the wl_surface that it gives a role to.
            if (under == s.get())
                under = nullptr;
            zwlr_layer_surface_v1_destroy(s->layer);
            wl_surface_destroy(s->surface);
            if (s->buffer)
                wl_buffer_destroy(s->buffer);
        }
        list.clear();
    }

    // Taken by value because callers also pass `areas` itself, which is assigned to here. Sensors
    // are always remade rather than moved, as their output may have changed.
    void watch(std::vector<QRect> watched) {
        areas = std::move(watched);
        remove(sensors);
        for (const QRect& area : areas)
            if (auto s = make(area, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY))
                sensors.push_back(std::move(s));
    }

    // A sensor over `area` in `layer`, on the output that holds its middle; none when no
    // output does.
    std::unique_ptr<Sensor> make(const QRect& area, zwlr_layer_shell_v1_layer layer) {
        const QPoint middle = area.center();
        const auto o = std::find_if(screens.begin(), screens.end(), [middle](const auto& o) {
            return o->logical.contains(middle);
        });
        // An empty area is refused: the layer shell reads a size of 0 as one for the compositor to
        // choose, which needs opposite edges anchored.
        if (o == screens.end() || area.isEmpty())
            return nullptr;
        auto s = std::make_unique<Sensor>();
        s->area = area;
        s->buffer = clearBuffer(shm, area.size());
        s->surface = wl_compositor_create_surface(compositor);
        s->layer = zwlr_layer_shell_v1_get_layer_surface(shell, s->surface, (*o)->output, layer,
                                                         "tenvo-dock-edge");
        zwlr_layer_surface_v1_set_size(s->layer, uint32_t(area.width()), uint32_t(area.height()));
        zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
        // Margins count from the output's corner, not the layout's: an area at 1920, 1078 on an
        // output at 1920, 0 gets a top margin of 1078 and a left one of 0.
        const QPoint offset = area.topLeft() - (*o)->logical.topLeft();
        zwlr_layer_surface_v1_set_margin(s->layer, offset.y(), 0, 0, offset.x());
        // Placed against the output's edges, whatever space panels keep for themselves.
        zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
        zwlr_layer_surface_v1_add_listener(s->layer, &layerListener, s.get());
        // This first commit carries no buffer; it asks the compositor for the configure event in
        // which the buffer is attached.
        wl_surface_commit(s->surface);
        return s;
    }

    const Sensor* find(wl_surface* surface) const {
        for (const auto* list : {&sensors, &covers})
            for (const auto& s : *list)
                if (s->surface == surface)
                    return s.get();
        return nullptr;
    }
};

EdgeSensors::EdgeSensors(std::function<void(const Event&)> onEvent)
    : onEvent_(std::move(onEvent)), w_(std::make_unique<Wayland>(this)) {
    w_->display = wl_display_connect(nullptr);
    if (!w_->display) {
        w_.reset();
        return;
    }
    w_->registry = wl_display_get_registry(w_->display);
    wl_registry_add_listener(w_->registry, &Wayland::registryListener, w_.get());
    // The globals, then what they tell at once: the seat's pointer, the outputs' places.
    wl_display_roundtrip(w_->display);
    wl_display_roundtrip(w_->display);
    // The seat and the drag manager are not required: without them the surfaces can be made but
    // report no pointer or drag. Giving up empties w_, which the public methods test.
    if (!connected()) {
        w_.reset();
        return;
    }
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(w_->display), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &EdgeSensors::dispatch);
}

EdgeSensors::~EdgeSensors() {
    // The notifier watches the display's descriptor, so it goes before the connection closes it.
    notifier_.reset();
}

bool EdgeSensors::connected() const {
    return w_ && w_->compositor && w_->shm && w_->shell && w_->outputs;
}

void EdgeSensors::watch(const std::vector<QRect>& areas) {
    if (!w_)
        return;
    w_->watch(areas);
    // Requests are only queued until flushed; without this they could wait for the next event from
    // the compositor.
    wl_display_flush(w_->display);
}

void EdgeSensors::cover(bool on) {
    // Does nothing when the covers are already as asked, so repeated calls do not remake them.
    if (!w_ || on == !w_->covers.empty())
        return;
    w_->remove(w_->covers);
    // Covers lie in the top layer, beneath the sensors' overlay layer, so a watched area still
    // reports through its own sensor.
    if (on)
        for (const auto& o : w_->screens)
            if (auto s = w_->make(o->logical, ZWLR_LAYER_SHELL_V1_LAYER_TOP))
                w_->covers.push_back(std::move(s));
    wl_display_flush(w_->display);
}

void EdgeSensors::dispatch() {
    // Called when the socket can be read, as this call would otherwise block until an event came.
    if (wl_display_dispatch(w_->display) < 0) {
        // The compositor is gone; Qt's own connection ends the program.
        notifier_.reset();
        return;
    }
    // The listeners may have queued requests of their own, such as acknowledgements, buffers and
    // rebuilt sensors.
    wl_display_flush(w_->display);
}
