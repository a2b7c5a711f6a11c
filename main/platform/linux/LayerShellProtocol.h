#pragma once

// The layer-shell protocol's C glue, made at build time. It names an argument `namespace`,
// a keyword in C++.
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace
