#!/usr/bin/env bash
# Installs what is missing, builds, and starts the dock.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target tenvo-dock
exec build/tenvo-dock "$@"
