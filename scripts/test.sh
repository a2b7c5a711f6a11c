#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, widget, e2e) headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" -LE e2e "$@"
# The e2e tests drive real windows with timeouts, so they run one at a time (side by side
# on two cores they starve each other); one that fails is run once more, and its first
# failure stays in the log.
ctest --output-on-failure -L e2e --repeat until-pass:2 "$@"
