// Holds Ctrl+Alt+Space on the X server's root window, as another program's global shortcut
// would, with every state of the lock keys; prints "held" once the server has granted all of
// the grabs (or "refused" and exits 1), then keeps them until killed.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

int main() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::puts("no display");
        return 1;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const uint8_t first = setup->min_keycode;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, first, uint8_t(setup->max_keycode - first + 1)), nullptr);
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int per = map->keysyms_per_keycode;
    const int count = xcb_get_keyboard_mapping_keysyms_length(map) / per;
    int space = 0;
    for (int i = 0; i < count && !space; ++i)
        if (syms[i * per] == 0x20)
            space = first + i;
    free(map);
    if (!space) {
        std::puts("no space key");
        return 1;
    }
    // Caps Lock, Num Lock (Mod2) and Scroll Lock (Mod5 or none) in every combination.
    const uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_5};
    bool refused = false;
    for (unsigned subset = 0; subset < 8; ++subset) {
        uint16_t state = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        for (int i = 0; i < 3; ++i)
            if (subset & (1u << i))
                state |= locks[i + 1];
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_grab_key_checked(c, 1, root, state, xcb_keycode_t(space),
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        refused = refused || error;
        free(error);
    }
    std::puts(refused ? "refused" : "held");
    std::fflush(stdout);
    if (refused)
        return 1;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c))
        free(event);
    return 0;
}
