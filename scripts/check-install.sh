#!/usr/bin/env bash
# Installs the normal build into a scratch prefix and builds a small outside project against it,
# once through find_package and once through pkg-config.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
v3d_ensure_packages
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
[ -f build/default/CMakeCache.txt ] || cmake --preset default
cmake --build --preset default -j "$(nproc)"
cmake --install build/default --prefix "$prefix" >/dev/null
cmake -S tests/install_consumer -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
LD_LIBRARY_PATH="$prefix/lib:${LD_LIBRARY_PATH:-}" "$work/cmake/consumer"
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" g++ -std=c++17 tests/install_consumer/main.cpp \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs vantrel3dbim) -o "$work/consumer-pc"
LD_LIBRARY_PATH="$prefix/lib:${LD_LIBRARY_PATH:-}" "$work/consumer-pc"
echo "install check passed"
