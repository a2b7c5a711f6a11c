/*
 * Writes flushed lines to standard error; the switch is read once, so later environment changes
 * have no effect.
 */
#include "platform/Trace.h"

#include <QtGlobal>
#include <cstdio>

namespace Trace {
bool enabled() {
    static const bool on = qEnvironmentVariableIsSet("TENVO_DOCK_TRACE");
    return on;
}

void line(const char* what) {
    if (!enabled())
        return;
    std::fprintf(stderr, "tenvo-dock: %s\n", what);
    std::fflush(stderr);
}
} // namespace Trace
