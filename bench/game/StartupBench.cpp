// The game program's start-up, timed from outside as a player meets it: the process starts
// headless and ends after its first presented frame (the opening scene's first frame), or
// after the first frame of a stage started from the command line (start-up plus the stage
// load: sheets, sounds and the largest sample map). Each run is a new process.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the game with these arguments and waits for it; false when it did not run or failed.
bool RunGame(const std::vector<std::string>& args) {
    std::vector<std::string> all{SORNEL_GAME};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, SORNEL_GAME, nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Time(benchmark::State& state, const std::vector<std::string>& args) {
    if (!std::filesystem::is_regular_file(SORNEL_GAME)) {
        state.SkipWithError("the game is not built");
        return;
    }
    for (auto _ : state)
        if (!RunGame(args)) {
            state.SkipWithError("the game failed");
            return;
        }
}

void BM_StartToFirstFrame(benchmark::State& state) { Time(state, {"--headless", "--frames", "1"}); }
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartAndStageLoad(benchmark::State& state) {
    Time(state, {"--headless", "--frames", "1", "--stage", "data/mainmap/8-8.bin"});
}
BENCHMARK(BM_StartAndStageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
