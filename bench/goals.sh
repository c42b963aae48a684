#!/usr/bin/env bash
# Runs the benchmarks behind the performance goals side by side, from one Release build:
#   bench/goals.sh [BUILD_DIR]   (default build/bench-release, configured and built here)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target render_bench sound_bench stage_bench scene_bench startup_bench sornel_data_set >/dev/null
# Each benchmark runs five times and its median is printed, so that one busy moment of a shared
# machine moves no figure; ratios are taken between figures of this one run.
medians=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
# A benchmark that stops with an error prints no median: its error lines are kept, and the
# script fails at the end.
failed=0
run() {
    local out
    out=$("$@" "${medians[@]}") || failed=1
    grep -E '^(Benchmark|-+$)|_median |ERROR OCCURRED' <<<"$out" || true
    if grep -q 'ERROR OCCURRED' <<<"$out"; then failed=1; fi
}
uptime
run "$build/bench/render/render_bench" --benchmark_filter='FrameCopy|FullScreenBlendedQuad$|FullScreenFade|FiveHundredSprites'
# Play frames: the busy map, doll blocks, 400 and 1,568 walkers, 1,568 walkers among 420
# extending blocks (at most 4 ms) and the busiest sample map.
run "$build/bench/stage/stage_bench"
# A story scene that builds, holds and drops a chain of 200,000 objects: its worst frame at most
# 16 ms of processor time and its end at most 100 ms.
run "$build/bench/adv/scene_bench"
run "$build/bench/sound/sound_bench"
run "$build/bench/game/startup_bench"
uptime
if ((failed)); then
    echo "goals: a benchmark failed; its error is above" >&2
    exit 1
fi
