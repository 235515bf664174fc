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
# Every installed header is a public one: reached from the umbrella and test-support headers.
inc="$prefix/include/Vantrel3DBIM"
reached=$(g++ -std=c++17 -fexec-charset=GBK -M -I"$inc" -x c++ "$inc/Vantrel3DBIMTest.h" |
  tr ' \\' '\n\n' | grep "^$inc/" | sed "s|^$inc/||" | sort -u)
stray=$(cd "$inc" && find . -name '*.h' | sed 's|^\./||' | sort | comm -23 - <(echo "$reached"))
if [ -n "$stray" ]; then
  echo "installed headers not reached from Vantrel3DBIM.h or Vantrel3DBIMTest.h (list internal" >&2
  echo "ones in V3D_INTERNAL_HEADERS, include public ones from their folder header):" >&2
  echo "$stray" >&2
  exit 1
fi
cmake -S tests/install_consumer -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
LD_LIBRARY_PATH="$prefix/lib:${LD_LIBRARY_PATH:-}" "$work/cmake/consumer"
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" g++ -std=c++17 tests/install_consumer/main.cpp \
  $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs vantrel3dbim) -o "$work/consumer-pc"
LD_LIBRARY_PATH="$prefix/lib:${LD_LIBRARY_PATH:-}" "$work/consumer-pc"
echo "install check passed"
