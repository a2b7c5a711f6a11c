#pragma once

// Gives the program's own widgets (the dock's tiles and grip, group and grid cells) their
// place for assistive technology: the role a widget names in its "accessibleRole" property
// and, as actions, its invokable press() ("Press") and showMenu() ("ShowMenu"). Qt's own
// widgets keep Qt's interfaces.
class Accessibility {
public:
    // Once, before any window is shown.
    static void install();
};
