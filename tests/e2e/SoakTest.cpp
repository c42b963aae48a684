// Every sample map played by the real game, headless, under seeded random mouse and key input:
// the run ends cleanly with no sanitizer report (the suite builds the game with ASan, LSan and
// UBSan). SORNEL_SOAK_FRAMES sets the frames per map (short by default; scripts/soak runs the
// long form) and SORNEL_SOAK_SEED the base seed; a failure names the map and its seed.

#include "Process.h"
#include "ScratchProgramFolder.h"
#include "SoakInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

using namespace std::chrono_literals;

const std::string kGame = SORNEL_GAME_BINARY;
const std::string kGameFolder = std::filesystem::path(kGame).parent_path().string();

// The maps are dealt round-robin into this many test cases, which ctest runs side by side.
constexpr int kShards = 16;
constexpr int kShortFrames = 150;

std::uint32_t EnvNumber(const char* name, std::uint32_t fallback) {
    const char* text = std::getenv(name);
    if (!text) return fallback;
    const std::string_view value = text;
    std::uint32_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    return ec == std::errc() && end == value.data() + value.size() ? number : fallback;
}

// Each map gets its own seed, so a shard's order does not change what a map is played with.
std::uint32_t MapSeed(std::uint32_t base, const std::string& path) {
    std::uint32_t hash = 2166136261u ^ base;
    for (const char c : path) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

bool HasSanitizerReport(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, EveryMapOfTheShardSurvivesRandomPlay) {
    const int shard = GetParam();
    const std::uint32_t frames = std::max<std::uint32_t>(1, EnvNumber("SORNEL_SOAK_FRAMES", kShortFrames));
    const std::uint32_t baseSeed = EnvNumber("SORNEL_SOAK_SEED", 1);
    const std::vector<std::string> maps = e2e::SampleMapPaths(kGameFolder);
    ASSERT_GE(maps.size(), std::size_t(kShards)) << "the sample data set beside " << kGame;

    const std::string root = e2e::ScratchProgramFolder(kGameFolder, "soak-" + std::to_string(shard));
    for (std::size_t i = std::size_t(shard); i < maps.size(); i += kShards) {
        const std::string& map = maps[i];
        const std::uint32_t seed = MapSeed(baseSeed, map);
        const std::string input = root + "/input-" + std::to_string(i) + ".txt";
        std::ofstream(input) << e2e::SoakInputScript(seed, static_cast<int>(frames));
        const std::vector<std::string> command = {kGame, "--headless", "--root", root, "--stage", map,
                                                  "--frames", std::to_string(frames), "--input", input,
                                                  "--seed", std::to_string(seed)};
        e2e::Child game = e2e::Start(command, e2e::kNoDisplay);
        // A generous bound: a frame under the sanitizers takes well under 50 ms.
        const auto status = e2e::Wait(game, 60s + std::chrono::milliseconds(frames) * 50);
        const std::string err = e2e::ReadFile(game.stderrPath);
        const std::string replay = map + " with seed " + std::to_string(seed) + " (input " + input + ")\n";
        EXPECT_TRUE(status.has_value()) << "killed, hung or died from a signal: " << replay << err;
        if (status) {
            EXPECT_EQ(*status, 0) << replay << err;
        }
        EXPECT_FALSE(HasSanitizerReport(err)) << replay << err;
    }
    if (!HasFailure()) std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

TEST(SoakInput, TheSameSeedPlaysTheSameAndEveryKindOfInputComes) {
    const std::string script = e2e::SoakInputScript(7, 20000);
    EXPECT_EQ(script, e2e::SoakInputScript(7, 20000));
    EXPECT_NE(script, e2e::SoakInputScript(8, 20000));
    for (const char* command : {"press left", "release left", "dclick left", "press right", "keydown 1\n",
                                "keydown 2\n", "keydown 5\n", "move -"})
        EXPECT_NE(script.find(command), std::string::npos) << command;
    // Nothing beyond the run's last frame.
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LT(std::stoi(line), 20000) << line;
}

}  // namespace
