#!/usr/bin/env bash
# Two runs of the stage benchmark side by side, under a temporary folder that also holds a
# folder of the name an older run used: each run must keep to a scratch folder of its own,
# leave the other's alone and remove its own at the end.
#   scratch_folders_test.sh STAGE_BENCH WORK_DIR
set -euo pipefail
bench=$1
work=$2
rm -rf "$work"
mkdir -p "$work/sornel_stage_bench"
touch "$work/sornel_stage_bench/keep"
run() { TMPDIR=$work "$bench" --benchmark_filter='^BM_PlayFrame$' --benchmark_min_time=0.01 >/dev/null; }
run & first=$!
run & second=$!
status=0
wait "$first" || { echo "the first run failed" >&2; status=1; }
wait "$second" || { echo "the second run failed" >&2; status=1; }
if [[ ! -e $work/sornel_stage_bench/keep ]]; then
    echo "a run removed a folder that was not its own: $work/sornel_stage_bench" >&2
    status=1
fi
left=$(find "$work" -mindepth 1 -maxdepth 1 ! -name sornel_stage_bench)
if [[ -n $left ]]; then
    echo "a run left its scratch folder behind: $left" >&2
    status=1
fi
rm -rf "$work"
exit "$status"
