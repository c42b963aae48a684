// A presented headless frame with and without a capture that hashes every frame and keeps
// no picture (--capture-every past the run), as a long replay is captured. Needs no display.

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/render/FrameBuffer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

void BM_PresentFrame(benchmark::State& state) {
    const bool captured = state.range(0) != 0;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sornel-capture-bench-" + std::to_string(::getpid()));
    kit::ResetCore();
    kit::headless::Settings settings;
    if (captured) {
        std::filesystem::create_directories(dir);
        settings.captureDir = dir.string();
        settings.captureEvery = 1 << 30;
    }
    kit::headless::Install(std::move(settings));
    if (!Kit::Start()) {
        state.SkipWithError("the headless kit did not start");
        std::filesystem::remove_all(dir);
        return;
    }
    std::uint32_t shade = 0;
    for (auto _ : state) {
        // A pixel that changes each frame, so no two hashed frames are alike.
        kit::Frame().color[shade % kit::Frame().color.size()] = shade;
        ++shade;
        Kit3D::Present(0);
    }
    Kit::End();
    kit::CurrentBackend().CloseWindow();
    if (kit::headless::CaptureFailed()) state.SkipWithError("the capture could not be written");
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_PresentFrame)->ArgName("captured")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
