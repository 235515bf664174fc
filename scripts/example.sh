#!/usr/bin/env bash
# Builds the library and the example program dxfconv (default preset), then runs dxfconv on its
# sample drawing. The drawing is written as build/default/examples/dxfconv-sample-r12.dxf
# (R12) and build/default/examples/dxfconv-sample-2000.dxf (DXF 2000), and drawn into
# build/default/examples/dxfconv-sample.png.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
v3d_ensure_packages
jobs=$(nproc)
cmake --preset default
cmake --build --preset default -j "$jobs" --target dxfconv
out=build/default/examples
"$out/dxfconv" -o "$out/dxfconv-sample" -p "$out/dxfconv-sample.png"
echo "Files written:"
echo "  $out/dxfconv-sample-r12.dxf"
echo "  $out/dxfconv-sample-2000.dxf"
echo "  $out/dxfconv-sample.png"
