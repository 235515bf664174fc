#!/usr/bin/env bash
# Checks that the C++ files changed since the formatting base follow .clang-format.
#
# "Changed" means: every .cpp and .h file that differs between the commit recorded in
# .ci/format-base (the commit that formatted the whole tree once) and the working tree, and
# every such file not yet committed. That works the same in a fresh clone and in a worktree
# (no remote or branch names involved). When the base commit is not in the clone's history (a
# shallow clone), every tracked C++ file is checked.
# Usage: scripts/check-format.sh   (fix with: clang-format -i FILE, or git clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."
base=$(tr -d '[:space:]' < .ci/format-base)
if git cat-file -e "$base^{commit}" 2>/dev/null; then
  files=$(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h';
          git ls-files --others --exclude-standard -- '*.cpp' '*.h')
else
  files=$(git ls-files -- '*.cpp' '*.h')
fi
files=$(sort -u <<<"$files" | grep -v '^$' || true)
[ -z "$files" ] && { echo "check-format: no changed C++ files"; exit 0; }
bad=()
while IFS= read -r f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done <<<"$files"
if [ ${#bad[@]} -gt 0 ]; then
  echo "check-format: not formatted by .clang-format (run clang-format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "check-format: $(wc -l <<<"$files") changed C++ files formatted"
