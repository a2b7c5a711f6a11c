#!/usr/bin/env bash
# Builds the program and starts the dock. Missing build packages are installed when run as
# root; an ordinary user is told which ones to install.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh program
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tenvo-dock
exec build/tenvo-dock "$@"
