#!/usr/bin/env bash
# Checks the dynamic symbol table of the built shared library (default preset): nothing of the
# internal namespace v3d_internal or of an anonymous namespace is exported, and no instantiation
# of a standard-library template (std::, __gnu_cxx::) is. Prints the number of exported symbols.
# Usage: scripts/check-exports.sh [path/to/libVantrel3DBIM.so]
set -euo pipefail
cd "$(dirname "$0")/.."
lib=${1:-build/default/libVantrel3DBIM.so}
[ -f "$lib" ] || { echo "check-exports: $lib not found (build the default preset first)" >&2; exit 1; }
syms=$(nm -D --defined-only "$lib" | awk '{print $NF}')
# Mangled names whose entity lies in std (St, or the abbreviations Sa Sb Ss Si So Sd) or in
# __gnu_cxx, also as the vtable, typeinfo, guard variable or local static of such an entity.
std_re='^_Z(T[VITS]|GV|Z)?N?K?(S[tabsiod]|9__gnu_cxx)'
bad_std=$(grep -E "$std_re" <<<"$syms" | c++filt || true)
bad_int=$(c++filt <<<"$syms" | grep -E 'v3d_internal|\(anonymous namespace\)' || true)
status=0
if [ -n "$bad_std" ]; then
  echo "check-exports: standard-library instantiations are exported:" >&2
  echo "$bad_std" | head -20 >&2
  status=1
fi
if [ -n "$bad_int" ]; then
  echo "check-exports: internal symbols are exported:" >&2
  echo "$bad_int" | head -20 >&2
  status=1
fi
[ $status = 0 ] && echo "check-exports: $(wc -l <<<"$syms") exported symbols, none internal"
exit $status
