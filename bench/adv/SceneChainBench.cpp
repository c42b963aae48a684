// A story scene that builds a chain of script objects, holds it and drops it: the longest frame
// of the scene and its end (the host's shutdown) are what a player would feel as a stall. And a
// scene whose main runs a loop of two million statements in one frame: what every statement
// pays for the host's check between statements.

#include "formats/PackSlots.h"
#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/KitInput.h"
#include "source/adv/ScriptLoader.h"
#include "source/task/InputGlobals.h"

#include <angelscript.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// The links are made 5,000 a frame, held for a second and dropped; the scene then goes on for five
// seconds, so that the frames in which the collector finds and frees the dead chain are all timed.
std::string ChainScript(int links) {
    return "class Node { Node@ next; int value; }\n"
           "void main() {\n"
           "    Node@ head;\n"
           "    for (int made = 0; made < " + std::to_string(links) + "; ++made) {\n"
           "        Node n; n.value = made; @n.next = head; @head = n;\n"
           "        if (made % 5000 == 4999) suspend();\n"
           "    }\n"
           "    for (int f = 0; f < 60; ++f) suspend();\n"
           "    @head = null;\n"
           "    for (int f = 0; f < 300; ++f) suspend();\n"
           "}\n";
}

// This thread's processor time in milliseconds, its own work and the kernel's on its behalf: a
// frame's cost whatever else a shared machine runs, which takes whole scheduler slices out of a
// wall-clock frame. Page faults as the engine's lists grow are much of the kernel's share, so
// they are counted too.
double ThreadMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long PageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// A program folder of the benchmark's own with the script in its script folder.
class SceneFolder {
public:
    explicit SceneFolder(const std::string& script) {
        path_ = fs::temp_directory_path() / ("sornel-scene-bench-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_ / "data" / "script");
        std::ofstream(path_ / "data" / "script" / "chain.as", std::ios::binary) << script;
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~SceneFolder() {
        fs::current_path(previous_);
        fs::remove_all(path_);
    }
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;

private:
    fs::path path_;
    fs::path previous_;
};

bool StartHeadlessKit() {
    kit::ResetCore();
    kit::headless::Install(kit::headless::Settings{});
    Kit::SetFrameRate(60);
    return Kit::Start() && Kit::SyncFrame(0);
}

void BM_SceneDropsAChain(benchmark::State& state) {
    const SceneFolder folder(ChainScript(static_cast<int>(state.range(0))));
    InitPackSlots();
    RegisterPack(5, "data\\script", "");
    if (!StartHeadlessKit()) {
        state.SkipWithError("the headless kit did not start");
        return;
    }
    double worstFrame = 0.0;
    long worstFrameFaults = 0;
    // The worst of the frames that took no page fault: what the scene's own work costs, whatever
    // the kernel's first touch of new pages.
    double worstUnfaulted = 0.0;
    double end = 0.0;
    // Frames from the drop until the collector tracks less than a hundredth of the chain.
    int freedAfter = -1;
    for (auto _ : state) {
        auto host = std::make_unique<adv::CScriptLoader>();
        if (host->LoadScript("chain.as") != 0 || host->Build() < 0) {
            state.SkipWithError("the scene's script did not build");
            break;
        }
        MouseNow = {};
        int frame = 0;
        const int dropFrame = static_cast<int>(state.range(0)) / 5000 + 60;
        const unsigned freed = static_cast<unsigned>(state.range(0)) / 100;
        for (bool over = false; !over; ++frame) {
            Kit::SyncFrame(0);
            const long faults = PageFaults();
            const double start = ThreadMilliseconds();
            over = host->Update();
            const double took = ThreadMilliseconds() - start;
            // The frame that ends the scene shuts the host down: that is the scene's end.
            if (over) {
                end = std::max(end, took);
            } else {
                const long frameFaults = PageFaults() - faults;
                if (took > worstFrame) {
                    worstFrame = took;
                    worstFrameFaults = frameFaults;
                }
                if (frameFaults == 0) worstUnfaulted = std::max(worstUnfaulted, took);
            }
            AngelScript::asUINT tracked = 0;
            if (!over) host->Engine()->GetGCStatistics(&tracked);
            if (!over && frame >= dropFrame && freedAfter < 0 && tracked < freed) freedAfter = frame - dropFrame;
        }
    }
    Kit::End();
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["worst_frame_faults"] = static_cast<double>(worstFrameFaults);
    state.counters["worst_unfaulted_ms"] = worstUnfaulted;
    state.counters["end_ms"] = end;
    state.counters["freed_after_frames"] = freedAfter;
}
BENCHMARK(BM_SceneDropsAChain)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each turn of the loop passes four statement checks (the loop's test, its block, the body and
// the step), two million in all; main then suspends, so the frame ends without the scene's end. Under callgrind
// (--collect-atstart=no) only that frame is counted.
void BM_SceneStatementLoop(benchmark::State& state) {
    const SceneFolder folder("void main() {\n"
                             "    int sum = 0;\n"
                             "    for (int i = 0; i < 500000; ++i) {\n"
                             "        sum += i;\n"
                             "    }\n"
                             "    suspend();\n"
                             "}\n");
    InitPackSlots();
    RegisterPack(5, "data\\script", "");
    if (!StartHeadlessKit()) {
        state.SkipWithError("the headless kit did not start");
        return;
    }
    // A run under callgrind takes far longer than the runaway limit.
    const double limit = adv::CScriptLoader::RunawayLimitSeconds;
    adv::CScriptLoader::RunawayLimitSeconds = 3600.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<adv::CScriptLoader>();
        if (host->LoadScript("chain.as") != 0 || host->Build() < 0) {
            state.SkipWithError("the scene's script did not build");
            break;
        }
        MouseNow = {};
        Kit::SyncFrame(0);
        state.ResumeTiming();
        CALLGRIND_TOGGLE_COLLECT;
        host->Update();
        CALLGRIND_TOGGLE_COLLECT;
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
    adv::CScriptLoader::RunawayLimitSeconds = limit;
    Kit::End();
    state.counters["ns_per_statement"] =
        benchmark::Counter(2e6 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneStatementLoop)->Unit(benchmark::kMillisecond);

}  // namespace
