#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz") and runs each for a bounded time on a copy of its seed
# corpus; fails when any target finds a crash, a sanitizer report, a leak, a timeout or a
# runaway allocation.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET [PARALLEL_TARGETS [TARGET...]]]
#
# Defaults: 60 seconds, 4 targets at a time, every fuzz/fuzz_*.cpp; the build uses V3D_JOBS
# jobs (all processors unless set). Each run's work folder is
# build/fuzz/runs/NAME (its corpus grows there, fuzz/corpus stays as committed); findings are
# left there as crash-*, leak-*, timeout-* or oom-* files, and the run's log as NAME.log. A
# summary of seconds and executions per target is printed at the end (and kept in
# build/fuzz/runs/summary.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
v3d_ensure_packages
seconds=${1:-60}
parallel=${2:-4}
shift $(( $# > 2 ? 2 : $# ))
if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${V3D_JOBS:-$(nproc)}" --target "${targets[@]}"

runs=build/fuzz/runs
mkdir -p "$runs"
run_one() {
    local t=$1 name=${1#fuzz_}
    local dir=$runs/$name
    rm -rf "$dir"
    mkdir -p "$dir/corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$dir/corpus/"
    local rc=0
    (cd "$dir" && TMPDIR=$PWD ../../fuzz/$t -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 \
        -artifact_prefix=./ corpus >"../$name.log" 2>&1) || rc=$?
    echo "$rc" >"$dir/rc"
}

pids=()
for t in "${targets[@]}"; do
    run_one "$t" &
    pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
done
wait

{
    printf '%-20s %8s %12s %10s %s\n' target seconds executions corpus result
    for t in "${targets[@]}"; do
        name=${t#fuzz_}
        dir=$runs/$name
        log=$runs/$name.log
        rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
        execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        found=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
            -o -name 'oom-*' \) | wc -l)
        result=ok
        if [ "$rc" != 0 ] || [ "$found" != 0 ]; then result="FINDING (exit $rc, see $log)"; fi
        printf '%-20s %8s %12s %10s %s\n' "$name" "$seconds" "${execs:-?}" \
            "$(ls "$dir/corpus" | wc -l)" "$result"
    done
} | tee "$runs/summary.txt"
! grep -q FINDING "$runs/summary.txt"
