// Every route in content/maps (a map's input script, `<folder>/<name>.route` beside its
// source) played by the real game, headless, on the map it belongs to: the run must clear the
// map with all its stars, which shows in the save files (the slot's star count, the record)
// and in the flow after the stage (the stage select; the title after the final battle). A
// lesson map saves nothing: its clear shows in the trace line the scene writes. A map that its
// route can no longer clear fails here.

#include "Process.h"
#include "ScratchProgramFolder.h"
#include "StoryRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "formats/mapfile/MapFile.h"

namespace {

using e2e::kBossMaps;
using e2e::kNoRecord;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kGame = SORNEL_GAME_BINARY;
const std::string kGameFolder = fs::path(kGame).parent_path().string();
const std::string kMapSources = SORNEL_MAP_SOURCES;

// The flow after the last command of a route that the test waits for.
constexpr int kTailFrames = 60;
constexpr int kRecordFields = 3;  // score, time, stars

struct Route {
    std::string folder;  // "mainmap", "bossmap" or "editmap"
    std::string name;
};

void PrintTo(const Route& route, std::ostream* out) { *out << route.folder << "/" << route.name << ".route"; }

// The caption of the last scene the run showed.
std::string LastCaption(std::string captions) {
    while (!captions.empty() && captions.back() == '\n') captions.pop_back();
    return captions.substr(captions.rfind('\n') + 1);  // the whole text when it has one line
}

std::vector<Route> Routes() {
    std::vector<Route> routes;
    for (const char* folder : {"mainmap", "bossmap", "editmap"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(kMapSources) / folder, ec))
            if (entry.path().extension() == ".route") routes.push_back({folder, entry.path().stem().string()});
    }
    std::sort(routes.begin(), routes.end(),
              [](const Route& a, const Route& b) { return a.folder + a.name < b.folder + b.name; });
    return routes;
}

// The frame of the route's last command.
int LastFrame(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    int last = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        last = std::max(last, static_cast<int>(std::stol(first, nullptr, 0)));
    }
    return last;
}

// The star count the map's own trailer holds.
std::optional<std::int32_t> MapStars(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto trailer = mapfile::DecodeTrailer(bytes);
    if (!trailer) return std::nullopt;
    return trailer->starCount;
}

// The record a clear writes: a story stage's place among "1-1" .. "8-8", a boss map's 64 on.
std::optional<int> RecordIndex(const Route& route) {
    if (route.folder == "bossmap") {
        const auto boss = std::find(kBossMaps.begin(), kBossMaps.end(), route.name);
        if (boss == kBossMaps.end()) return std::nullopt;
        return 64 + static_cast<int>(boss - kBossMaps.begin());
    }
    int world = 0, stage = 0;
    char dash = 0;
    std::istringstream in(route.name);
    if (!(in >> world >> dash >> stage) || dash != '-' || world < 1 || world > 8 || stage < 1 || stage > 8)
        return std::nullopt;
    return (world - 1) * 8 + stage - 1;
}

class RouteClears : public ::testing::TestWithParam<Route> {};

TEST_P(RouteClears, WithEveryStarAndTheRecordWritten) {
    const Route& route = GetParam();
    const std::string routePath = kMapSources + "/" + route.folder + "/" + route.name + ".route";
    const bool lesson = route.folder == "editmap";
    const std::string mapPath = (lesson ? "" : "data/") + route.folder + "/" + route.name + ".bin";
    const std::optional<std::int32_t> stars = MapStars(kGameFolder + "/" + mapPath);
    ASSERT_TRUE(stars) << mapPath << " has no readable trailer";

    const std::string script = e2e::ReadFile(routePath);
    const int frames = LastFrame(script) + kTailFrames;
    const std::string root = e2e::ScratchProgramFolder(kGameFolder, "route-" + route.folder + "-" + route.name);
    e2e::Child game = e2e::Start({kGame, "--headless", "--root", root, "--stage", mapPath, "--input", routePath,
                                  "--frames", std::to_string(frames), "--seed", "1", "--capture", root + "/capture",
                                  "--capture-every", std::to_string(frames + 1), "--trace",
                                  "--no-pixels"},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 60s + std::chrono::milliseconds(frames) * 50);
    ASSERT_TRUE(status.has_value()) << e2e::ReadFile(game.stderrPath);
    ASSERT_EQ(*status, 0) << e2e::ReadFile(game.stderrPath);
    const std::string captions = e2e::ReadFile(root + "/capture/captions.txt");

    if (lesson) {
        const std::string cleared = "stage cleared: " + mapPath + " with " + std::to_string(*stars) + " stars\n";
        EXPECT_NE(e2e::ReadFile(game.stdoutPath).find(cleared), std::string::npos)
            << "the route did not clear " << mapPath << " with every star";
        EXPECT_FALSE(fs::exists(root + "/savedata/flagS.dat")) << "a lesson saves nothing";
        EXPECT_NE(LastCaption(captions).find("Stage Select"), std::string::npos) << "the run ends on the stage select\n"
                                                                                 << captions;
        if (!HasFailure()) fs::remove_all(root);
        return;
    }

    const std::optional<int> record = RecordIndex(route);
    ASSERT_TRUE(record) << routePath << " belongs to no stage with a record";
    const std::vector<std::int32_t> records = e2e::ReadInts(root + "/savedata/flagS.dat");
    ASSERT_EQ(records.size(), std::size_t(144 * kRecordFields));
    const std::size_t at = std::size_t(*record) * kRecordFields;
    EXPECT_NE(records[at], kNoRecord) << "no record: the route did not clear " << mapPath;
    EXPECT_EQ(records[at + 2], *stars) << "stars of the record";
    for (std::size_t other = 0; other < records.size(); other += kRecordFields) {
        if (other != at) {
            EXPECT_EQ(records[other], kNoRecord) << "record " << other / kRecordFields;
        }
    }

    const std::vector<std::int32_t> flags = e2e::ReadInts(root + "/savedata/flagA.dat");
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0], 1) << "slot A is started";
    if (route.folder == "mainmap") {
        const std::vector<std::int32_t> counts = e2e::ReadInts(root + "/savedata/countA.dat");
        ASSERT_EQ(counts.size(), 64u);
        EXPECT_EQ(counts[std::size_t(*record)], *stars + 1) << "slot A's star count: stars plus the clear";
        EXPECT_NE(LastCaption(captions).find("Stage Select"), std::string::npos) << "the run ends on the stage select\n"
                                                                                 << captions;
    } else {
        const int progress = *record - 64 + 1;
        EXPECT_EQ(flags[1], progress) << "the slot's progress after the boss";
        EXPECT_EQ(e2e::ReadInts(root + "/savedata/flagM.dat"), std::vector<std::int32_t>{progress});
        // After the final battle the story ends on the title; after any other boss, its world's
        // clear scene leads to the stage select.
        const bool last = route.name == kBossMaps.back();
        EXPECT_NE(LastCaption(captions).find(last ? "-Title-" : "Stage Select"), std::string::npos)
            << "the run ends on the " << (last ? "title\n" : "stage select\n") << captions;
    }
    if (!HasFailure()) fs::remove_all(root);
}

std::string RouteName(const ::testing::TestParamInfo<Route>& info) {
    std::string name = info.param.folder + "_" + info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Without this the suite would pass with no route at all if the map sources went missing.
TEST(RouteSources, ThereAreRoutesToPlay) { EXPECT_FALSE(Routes().empty()); }

INSTANTIATE_TEST_SUITE_P(Maps, RouteClears, ::testing::ValuesIn(Routes()), RouteName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RouteClears);

}  // namespace
