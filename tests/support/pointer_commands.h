// The commands the test pointers (virtual_pointer, mutter_pointer) take on standard input,
// one a line:
//   move X Y        to a point of the layout (compositor coordinates)
//   press B         button B down (1 left, 2 middle, 3 right)
//   release B       button B up
#pragma once

#include <linux/input-event-codes.h>
#include <stdio.h>

struct pointer_command {
    enum { pointer_move, pointer_button, pointer_unknown } kind;
    double x, y;
    int button; // the evdev code
    int pressed;
};

static inline struct pointer_command pointer_command_parse(const char* line) {
    struct pointer_command c = {pointer_unknown, 0, 0, 0, 0};
    int b = 0;
    if (sscanf(line, "move %lf %lf", &c.x, &c.y) == 2)
        c.kind = pointer_move;
    else if (sscanf(line, "press %d", &b) == 1)
        c.pressed = 1;
    else if (sscanf(line, "release %d", &b) != 1)
        return c;
    if (c.kind != pointer_move && b >= 1 && b <= 3) {
        c.kind = pointer_button;
        c.button = b == 1 ? BTN_LEFT : b == 2 ? BTN_MIDDLE : BTN_RIGHT;
    }
    return c;
}

// Tells the test that commands are taken from now on.
static inline void pointer_command_ready(void) {
    printf("ready\n");
    fflush(stdout);
}

// Answers a command: "ok", or "error" and why.
static inline void pointer_command_answer(const char* error) {
    if (error)
        printf("error %s\n", error);
    else
        printf("ok\n");
    fflush(stdout);
}
