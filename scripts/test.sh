#!/usr/bin/env bash
# Builds the library and runs every test. Usage: scripts/test.sh [default|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
v3d_ensure_packages
preset=${1:-default}
jobs=$(nproc)
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
