#!/usr/bin/env bash
# The one list of system packages the project needs (Debian 12), and the check that installs them.
# Sourced by the README's commands and by .ci/run.

V3D_PACKAGES=(
  cmake ninja-build g++ pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-ezdxf librecad-data libdxflib-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-wqy-zenhei fonts-liberation
  libgl-dev libopengl-dev libgl1-mesa-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libcgal-dev
  libwmf-bin gsfonts emf2svg python3-pil python3-matplotlib
  libreoffice-writer-nogui
  clang libclang-rt-14-dev
)
# Optional for the benchmarks: bench/mesh_bench measures CGAL's mesher beside the library's
# when libcgal-dev is installed, and reports that side as skipped otherwise.
V3D_BENCH_OPTIONAL_PACKAGES=(libcgal-dev)

v3d_missing_packages() {
  local p missing=()
  for p in "${V3D_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  echo "${missing[@]}"
}

v3d_ensure_packages() {
  local missing
  missing=$(v3d_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends $missing
  else
    echo "Missing system packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
}
