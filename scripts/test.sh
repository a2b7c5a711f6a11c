#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, widget, e2e) headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
# Each e2e test brings its own Xvfb and session bus, so tests may run side by side.
ctest --output-on-failure -j"$(nproc)" "$@"
