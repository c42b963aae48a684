// What the compile guard costs the game: a sample scene's start (its build) and the frame that
// compiles a sample code string, in the game thread's processor time, with the real time the
// frame took beside it. Each start and each code string is a text the game has not seen (a
// comment numbers it), so that every one is tried as a scene's first start is.

#include "formats/PackSlots.h"
#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "source/adv/ScriptLoader.h"
#include "source/task/InputGlobals.h"

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string ReadSample(const std::string& name) {
    std::ifstream in(fs::path(SORNEL_SAMPLE_SCRIPTS) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program folder of the benchmark's own holding the sample story's scripts.
class StoryFolder {
public:
    StoryFolder() {
        path_ = fs::temp_directory_path() / ("sornel-compile-bench-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_ / "data" / "script");
        for (const auto& entry : fs::directory_iterator(SORNEL_SAMPLE_SCRIPTS)) {
            fs::copy_file(entry.path(), path_ / "data" / "script" / entry.path().filename());
        }
        previous_ = fs::current_path();
        fs::current_path(path_);
        InitPackSlots();
        RegisterPack(5, "data\\script", "");
        kit::ResetCore();
        kit::headless::Install(kit::headless::Settings{});
        Kit::SetFrameRate(60);
        started_ = Kit::Start() && Kit::SyncFrame(0);
    }
    ~StoryFolder() {
        Kit::End();
        fs::current_path(previous_);
        fs::remove_all(path_);
    }
    StoryFolder(const StoryFolder&) = delete;
    StoryFolder& operator=(const StoryFolder&) = delete;

    bool Started() const { return started_; }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(path_ / "data" / "script" / name, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path path_;
    fs::path previous_;
    bool started_ = false;
};

const char* const kScenes[] = {"Opening.as", "W1BOSS.as", "W1Clear.as", "W4BOSS.as", "W8Clear.as", "Staffroll.as"};

// A scene's start: its script loaded and built.
void BM_SceneStart(benchmark::State& state) {
    StoryFolder folder;
    const std::string scene = kScenes[state.range(0)];
    const std::string text = ReadSample(scene);
    state.SetLabel(scene);
    int start = 0;
    for (auto _ : state) {
        folder.Write(scene, text + "\n// start " + std::to_string(++start) + "\n");
        adv::CScriptLoader host;
        if (host.LoadScript(scene.c_str()) != 0) state.SkipWithError("the scene's script did not load");
        const double before = ThreadSeconds();
        const int built = host.Build();
        state.SetIterationTime(ThreadSeconds() - before);
        if (built < 0) state.SkipWithError("the scene's script did not build");
    }
}
BENCHMARK(BM_SceneStart)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Touched memory the game holds beside the scene.
std::vector<char>& Held(std::size_t megabytes) {
    static std::vector<char> held;
    if (held.size() != megabytes << 20) {
        held.assign(megabytes << 20, 0);
        for (std::size_t i = 0; i < held.size(); i += 4096) held[i] = 1;
    }
    return held;
}

// The frame that compiles a sample code string against its scene (or the same frame with no code
// string), with 0 or 300 MB held by the game.
void BM_CodeStringFrame(benchmark::State& state) {
    struct Code {
        const char* scene;
        const char* code;
    };
    static constexpr Code kCodes[] = {{"Opening.as", "DriftDoll();"}, {"W1Clear.as", "SpinStar();"}};
    const Code& code = kCodes[state.range(0)];
    const bool withCode = state.range(1) != 0;
    benchmark::DoNotOptimize(Held(static_cast<std::size_t>(state.range(2))).data());
    StoryFolder folder;
    state.SetLabel(std::string(withCode ? code.code : "no code string") + " in " + code.scene);
    std::string text = ReadSample(code.scene);
    const std::size_t main = text.find("void main()");
    if (main == std::string::npos || !folder.Started()) {
        state.SkipWithError("no sample scene");
        return;
    }
    text.replace(main, std::strlen("void main()"), "void sceneMain()");
    int frameNumber = 0;
    double wall = 0.0;
    for (auto _ : state) {
        const std::string number = std::to_string(++frameNumber);
        const std::string registration =
            withCode ? "RegisterAsyncExecute('" + std::string(code.code) + " // " + number + "');" : "";
        folder.Write("bench.as", text + "\nvoid main() { suspend(); " + registration + " suspend(); suspend(); }\n// " +
                                     number + "\n");
        adv::CScriptLoader host;
        if (host.LoadScript("bench.as") != 0 || host.Build() < 0) {
            state.SkipWithError("the scene's script did not build");
            break;
        }
        MouseNow = {};
        for (int frame = 0; frame < 2; ++frame) {
            Kit::SyncFrame(0);
            host.Update();
        }
        Kit::SyncFrame(0);
        const auto started = std::chrono::steady_clock::now();
        const double before = ThreadSeconds();
        host.Update();
        state.SetIterationTime(ThreadSeconds() - before);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3 / static_cast<double>(frameNumber));
}
BENCHMARK(BM_CodeStringFrame)
    ->ArgsProduct({{0, 1}, {1, 0}, {0, 300}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
