#!/usr/bin/env bash
# Builds the Debian package build/tenvo-dock_<version>_<arch>.deb with CPack.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tenvo-dock compressed_docs
cd build
cpack -G DEB
