#!/usr/bin/env bash
# Renders the application icon's PNGs from its SVG (needs rsvg-convert, from librsvg2-bin).
# The PNGs are checked in, so building needs no SVG renderer; run this after editing the SVG.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" com.mervane.edgeshelf.svg -o "${size}x${size}/com.mervane.edgeshelf.png"
done
