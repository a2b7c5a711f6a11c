/*
 * Writes prefixed trace lines to stderr, each flushed at once, if TENVO_DOCK_TRACE is set.
 */
#include "app/Trace.h"

#include <QtGlobal>
#include <cstdio>

namespace Trace {
void line(const char* what) {
    static const bool on = qEnvironmentVariableIsSet("TENVO_DOCK_TRACE");
    if (!on)
        return;
    std::fprintf(stderr, "tenvo-dock: %s\n", what);
    std::fflush(stderr);
}
} // namespace Trace
