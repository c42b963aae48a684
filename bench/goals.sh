#!/usr/bin/env bash
# Runs the benchmarks behind the performance goals side by side, from one Release build:
#   bench/goals.sh [BUILD_DIR]   (default build/bench-release, configured and built here)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target render_bench sound_bench stage_bench startup_bench sornel_data_set >/dev/null
"$build/bench/render/render_bench" --benchmark_filter='FrameCopy|FullScreenBlendedQuad$|FullScreenFade|FiveHundredSprites'
"$build/bench/stage/stage_bench"
"$build/bench/sound/sound_bench"
"$build/bench/game/startup_bench"
