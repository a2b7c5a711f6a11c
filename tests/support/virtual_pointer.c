// Drives a real pointer on a wlroots compositor (sway) that has no input devices, through
// zwlr_virtual_pointer_v1, for the end-to-end tests.
//   virtual_pointer WIDTH HEIGHT      (the size of the output layout's bounding box)
// Takes the commands of pointer_commands.h, each answered once the compositor has taken it.

#include "pointer_commands.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

// Filled by global() during the first roundtrip in main; a field stays NULL when the compositor
// does not announce its interface.
struct globals {
    struct wl_seat* seat;
    struct zwlr_virtual_pointer_manager_v1* manager;
};

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    struct globals* g = data;
    (void)version;
    // The first seat announced is kept and later ones are skipped. Version 1 of both interfaces is
    // enough for the requests made here.
    if (strcmp(interface, wl_seat_interface.name) == 0 && !g->seat)
        g->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        g->manager =
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

// Must exist even though it does nothing: libwayland aborts on an event whose listener entry is
// NULL.
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

// Event times are 32-bit milliseconds, so the cast wraps after about 49.7 days of the clock. The
// clock is monotonic: setting the system time does not move it back.
static uint32_t now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: virtual_pointer WIDTH HEIGHT\n");
        return 2;
    }
    const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    struct globals g = {0};
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &g);
    // Returns after the announcements have been handled, so the check below sees what the
    // compositor offers.
    wl_display_roundtrip(display);
    if (!g.manager) {
        fprintf(stderr, "virtual_pointer: the compositor offers no zwlr_virtual_pointer_v1\n");
        return 1;
    }
    // The seat may be NULL here: the protocol then leaves the choice to the compositor.
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.manager, g.seat);
    wl_display_roundtrip(display);
    pointer_command_ready();

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        const struct pointer_command c = pointer_command_parse(line);
        if (c.kind == pointer_move) {
            // Checked before the casts below, as a negative double does not fit an unsigned
            // integer. The far edges are outside: with a width of 1440, x = 1440 is refused. An
            // accepted 12.34 becomes 123, the nearest tenth.
            if (c.x < 0 || c.y < 0 || c.x >= width || c.y >= height) {
                pointer_command_answer("outside the layout");
                continue;
            }
            // Absolute positions are in units of the extent: tenths of a pixel.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)(c.x * 10 + 0.5),
                                                    (uint32_t)(c.y * 10 + 0.5), width * 10,
                                                    height * 10);
        } else if (c.kind == pointer_button) {
            zwlr_virtual_pointer_v1_button(pointer, now_ms(), (uint32_t)c.button,
                                           c.pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                                     : WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            pointer_command_answer("unknown command");
            continue;
        }
        // Marks the end of a group of events that belong together. Refused commands skip it
        // through continue, having sent nothing.
        zwlr_virtual_pointer_v1_frame(pointer);
        // A lost connection ends the program with no answer to the command.
        if (wl_display_roundtrip(display) < 0)
            return 1;
        pointer_command_answer(NULL);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    // Sends the destroy request out before the connection closes.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
