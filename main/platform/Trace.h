#pragma once

// One line on standard error per noteworthy command when TENVO_DOCK_TRACE is set, so that
// tests and users can follow what the program did.
namespace Trace {
void line(const char* what);
bool enabled();
} // namespace Trace
