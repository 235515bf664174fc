#!/usr/bin/env bash
# Fails when a source folder includes a header of a folder above it in the layer order (a
# folder uses only the folders before it):
#   platform -> foundation -> geometry -> dxf/model -> render -> dxf/formats -> builder ->
#   contours -> tables -> viewer -> editing -> reports -> gl3d
# resources/ holds the library's compiled-in resources and may use every layer.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(platform foundation geometry dxf/model render dxf/formats builder contours tables viewer
        editing reports gl3d)
rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}
# The layer of a path: the longest layer folder it starts with (dxf/model before dxf).
layer_of() {
  local p=$1 l best=""
  for l in "${layers[@]}"; do
    case "$p" in "$l"/*) [ ${#l} -gt ${#best} ] && best=$l ;; esac
  done
  echo "$best"
}
status=0
for l in "${layers[@]}"; do
  [ -d "$l" ] || continue
  r=$(rank_of "$l")
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    il=$(layer_of "$inc")
    [ -z "$il" ] && continue
    # dxf/formats sits below dxf/model in its folder but above it in the order: decide by rank.
    [ "$(layer_of "$file")" = "$l" ] || continue
    if [ "$(rank_of "$il")" -gt "$r" ]; then
      echo "check-layers: $file (layer $l) includes $inc (layer $il, above it)" >&2
      status=1
    fi
  done < <(grep -rn --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include "' "$l" || true)
done
[ $status = 0 ] && echo "check-layers: every folder includes only the layers before it"
exit $status
