/* Moves the pointer as a mouse would: COUNT relative moves through XTEST, one every INTERVAL
 * microseconds (default 1000, a 1 kHz mouse), round a 200-pixel square so that it never
 * leaves the middle of the screen it starts on.
 *
 *     pointer_moves COUNT [INTERVAL_US]
 */

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const long count = atol(argv[1]);
    const long interval = argc > 2 ? atol(argv[2]) : 1000;
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    static const int steps[4][2] = {{4, 0}, {0, 4}, {-4, 0}, {0, -4}};
    const struct timespec pause = {interval / 1000000, (interval % 1000000) * 1000};
    for (long i = 0; i < count; ++i) {
        const int* step = steps[(i / 50) % 4];
        XTestFakeRelativeMotionEvent(display, step[0], step[1], CurrentTime);
        XSync(display, False);
        nanosleep(&pause, NULL);
    }
    XCloseDisplay(display);
    return 0;
}
