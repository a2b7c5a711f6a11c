// Drives mutter's pointer through its remote desktop interface on the session bus
// (org.gnome.Mutter.RemoteDesktop), for the end-to-end tests: a headless mutter has no input
// devices. Takes the commands of pointer_commands.h, and from its keyboard
//   type TEXT       types the printable ASCII characters of TEXT
// Without a screen cast stream mutter takes relative motion only: the pointer is first pushed
// into the top left corner of its screen, (0, 0), and each move goes by the difference from
// the last point asked for. A point off every monitor would be clamped and spoil that, so
// moves stay on the monitors.

#include "pointer_commands.h"

#include <gio/gio.h>
#include <string.h>

static const char* const bus_name = "org.gnome.Mutter.RemoteDesktop";
static const char* const session_interface = "org.gnome.Mutter.RemoteDesktop.Session";

static GDBusConnection* bus;
static char* session;

static gboolean call(const char* path, const char* interface, const char* method, GVariant* args,
                     GVariant** reply) {
    GError* error = NULL;
    GVariant* r = g_dbus_connection_call_sync(bus, bus_name, path, interface, method, args, NULL,
                                              G_DBUS_CALL_FLAGS_NONE, 5000, NULL, &error);
    if (!r) {
        fprintf(stderr, "mutter_pointer: %s: %s\n", method, error->message);
        g_error_free(error);
        return FALSE;
    }
    if (reply)
        *reply = r;
    else
        g_variant_unref(r);
    return TRUE;
}

static gboolean relative(double dx, double dy) {
    return call(session, session_interface, "NotifyPointerMotionRelative",
                g_variant_new("(dd)", dx, dy), NULL);
}

// Presses and releases the key of `keysym`.
static gboolean key(guint32 keysym) {
    return call(session, session_interface, "NotifyKeyboardKeysym",
                g_variant_new("(ub)", keysym, TRUE), NULL) &&
           call(session, session_interface, "NotifyKeyboardKeysym",
                g_variant_new("(ub)", keysym, FALSE), NULL);
}

int main(void) {
    GError* error = NULL;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    if (!bus) {
        fprintf(stderr, "mutter_pointer: no session bus: %s\n", error->message);
        return 1;
    }
    GVariant* created = NULL;
    if (!call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
              NULL, &created))
        return 1;
    g_variant_get(created, "(o)", &session);
    g_variant_unref(created);
    if (!call(session, session_interface, "Start", NULL, NULL) || !relative(-100000, -100000))
        return 1;
    double x = 0, y = 0;
    gboolean keyboard_made = FALSE;
    pointer_command_ready();

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        const struct pointer_command c = pointer_command_parse(line);
        gboolean done = FALSE;
        if (strncmp(line, "type ", 5) == 0) {
            // Mutter makes its virtual keyboard on the first key, and a key that comes while it
            // does is lost: a Shift first, and a moment for it.
            done = keyboard_made || key(0xffe1);
            if (!keyboard_made)
                g_usleep(300000);
            keyboard_made = TRUE;
            // A printable ASCII character is its own keysym.
            for (const char* k = line + 5; *k >= ' ' && *k <= '~' && done; ++k)
                done = key((guint32)*k);
        } else if (c.kind == pointer_move) {
            done = relative(c.x - x, c.y - y);
            x = c.x;
            y = c.y;
        } else if (c.kind == pointer_button) {
            done = call(session, session_interface, "NotifyPointerButton",
                        g_variant_new("(ib)", c.button, c.pressed), NULL);
        }
        pointer_command_answer(done ? NULL : "the call failed or the command is unknown");
    }
    call(session, session_interface, "Stop", NULL, NULL);
    return 0;
}
