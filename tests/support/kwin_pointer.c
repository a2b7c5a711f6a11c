// Drives a real pointer and keyboard on KWin that has no input devices, through its fake
// input protocol (org_kde_kwin_fake_input, which KWin offers to any client when started with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1), for the end-to-end tests. Takes the commands of
// pointer_commands.h, and from its keyboard
//   type TEXT       types the lower-case letters and spaces of TEXT
//   key NAME        presses and releases Down, Up or Return
// Each keyboard command first waits 300 ms, as the sway cases' `wtype -s 300` does: the same
// cases then see the same pace (two clicks on a field around a typed word are not a double
// click).

#include "fake-input-client.h"
#include "pointer_commands.h"

#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    struct org_kde_kwin_fake_input** input = data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        *input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void key(struct org_kde_kwin_fake_input* input, uint32_t code) {
    org_kde_kwin_fake_input_keyboard_key(input, code, WL_KEYBOARD_KEY_STATE_PRESSED);
    org_kde_kwin_fake_input_keyboard_key(input, code, WL_KEYBOARD_KEY_STATE_RELEASED);
}

// The evdev code of a lower-case letter or a space; 0 for anything else.
static uint32_t letter_code(char c) {
    static const uint32_t letters[26] = {
        KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    if (c == ' ')
        return KEY_SPACE;
    return c >= 'a' && c <= 'z' ? letters[c - 'a'] : 0;
}

// Runs a keyboard command; an error, or NULL.
static const char* keyboard(struct org_kde_kwin_fake_input* input, const char* line) {
    const struct timespec pause = {0, 300 * 1000 * 1000};
    nanosleep(&pause, NULL);
    char name[32];
    if (sscanf(line, "key %31s", name) == 1) {
        const uint32_t code = strcmp(name, "Down") == 0     ? KEY_DOWN
                              : strcmp(name, "Up") == 0     ? KEY_UP
                              : strcmp(name, "Return") == 0 ? KEY_ENTER
                                                            : 0;
        if (!code)
            return "unknown key";
        key(input, code);
        return NULL;
    }
    if (strncmp(line, "type ", 5) != 0)
        return "unknown command";
    for (const char* c = line + 5; *c && *c != '\n'; ++c)
        if (!letter_code(*c))
            return "not a lower-case letter or a space";
    for (const char* c = line + 5; *c && *c != '\n'; ++c)
        key(input, letter_code(*c));
    return NULL;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_pointer: no Wayland display\n");
        return 1;
    }
    struct org_kde_kwin_fake_input* input = NULL;
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &input);
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "kwin_pointer: the compositor offers no org_kde_kwin_fake_input 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "tenvo-dock tests", "to drive the pointer");
    wl_display_roundtrip(display);
    pointer_command_ready();

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        const struct pointer_command c = pointer_command_parse(line);
        const char* error = NULL;
        if (c.kind == pointer_move)
            org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(c.x),
                                                            wl_fixed_from_double(c.y));
        else if (c.kind == pointer_button)
            org_kde_kwin_fake_input_button(input, (uint32_t)c.button,
                                           c.pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                                     : WL_POINTER_BUTTON_STATE_RELEASED);
        else
            error = keyboard(input, line);
        if (wl_display_roundtrip(display) < 0)
            return 1;
        pointer_command_answer(error);
    }
    org_kde_kwin_fake_input_destroy(input);
    wl_display_disconnect(display);
    return 0;
}
