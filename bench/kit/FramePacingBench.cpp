// Frame pacing of the windowed kit: 600 frames at a rate, each cleared and presented like a
// game frame; reports the median and the worst interval between the ends of two syncs.
// Needs a display: run under `xvfb-run -a` where there is none.

#include "kit/Kit.h"
#include "kit/KitCore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

void BM_FramePacing(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    const int rate = static_cast<int>(state.range(0));
    constexpr int kFrames = 600;
    kit::ResetCore();
    kit::UseBackend(kit::MakeSdlBackend());
    std::string error;
    if (!kit::CurrentBackend().OpenWindow({"frame pacing", 640, 480, true}, error) || !Kit::Start()) {
        state.SkipWithError(("cannot open the window: " + error).c_str());
        return;
    }
    Kit::SetFrameRate(rate);
    std::vector<double> intervals;
    for (auto _ : state) {
        intervals.clear();
        double last = 0.0;
        for (int i = 0; i <= kFrames; ++i) {
            if (!Kit::SyncFrame(0)) break;
            const double now = Kit::GetTime();
            if (i > 0) intervals.push_back(now - last);
            last = now;
            Kit3D::Clear(Kit3D::kClearTarget, 0xFF000000u | static_cast<std::uint32_t>(i));
            Kit3D::Present(0);
        }
    }
    Kit::End();
    kit::CurrentBackend().CloseWindow();
    if (intervals.empty()) return;
    std::sort(intervals.begin(), intervals.end());
    state.counters["target_ms"] = 1000.0 / rate;
    state.counters["median_ms"] = intervals[intervals.size() / 2] * 1000.0;
    state.counters["worst_ms"] = intervals.back() * 1000.0;
}

BENCHMARK(BM_FramePacing)->Arg(60)->Arg(120)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
