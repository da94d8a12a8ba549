#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from its SVG (run after
# editing data/icons/io.github.quillmere.Quillmere.svg; the PNGs are kept in
# the tree so building needs no renderer).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
id=io.github.quillmere.Quillmere
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "$id-$size.png"
done
