#pragma once

#include "FakeDockViewHost.h"
#include "ManualClock.h"

#include "dock/DockView.h"
#include "platform/Defaults.h"

// A real dock view over a recording host, with the settings registered.
struct DockViewRig {
    DockViewRig();

    Defaults defaults;
    ManualClock clock;
    FakeDockViewHost host{defaults, clock};
    DockView view{host, defaults, clock};
};
