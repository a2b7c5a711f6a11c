/* The floor for following the pointer: a client that does nothing but select XI2 raw motion
 * on the root window and read the events. It prints "ready" once the selection is in place. */

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
        return 1;
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success)
        return 1;
    unsigned char bits[XIMaskLen(XI_RawMotion)] = {0};
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (XGetEventData(display, &e.xcookie))
            XFreeEventData(display, &e.xcookie);
    }
}
