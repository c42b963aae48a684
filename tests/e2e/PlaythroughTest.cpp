// The whole story played by the real game, headless, in one run from its title: a new game in
// slot A, the opening, every world's eight stages and its boss with the boss's introduction and
// the world's clear, the final battle and the staff roll, back to the title; then, the game
// started again, the records screen from the title. Each map is played by its route
// (content/maps/<folder>/<name>.route, the files e2e_route_tests plays one by one), so a map
// without a route fails here by name. Then the save files must hold every record with all its
// stars, the whole progress and the star counts, and the records screen must draw the records
// the file holds.
//
// A route counts its frames from the start of `sornel --stage`; here the input script waits for
// the map's caption and plays the route from there, shifted by the frame that caption comes in
// under --stage, which the test reads from a short run of its own.

#include "Process.h"
#include "ScratchProgramFolder.h"
#include "StoryRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <regex>
#include <sstream>

#include "formats/TextConv.h"
#include "formats/mapfile/MapFile.h"

namespace {

using e2e::kBossMaps;
using e2e::kNoRecord;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kGame = SORNEL_GAME_BINARY;
const std::string kGameFolder = fs::path(kGame).parent_path().string();
const std::string kMapSources = SORNEL_MAP_SOURCES;

constexpr int kWorlds = 8;
constexpr int kStagesPerWorld = 8;
constexpr std::size_t kRecords = 144;
// Stars of a world that open its boss panel.
constexpr std::array<std::int32_t, kWorlds> kBossThresholds = {15, 16, 17, 18, 19, 20, 21, 25};

struct Point {
    int x, y;
};
// Middles of the stage select's eight stage panels and of its boss panel.
constexpr Point kStagePanels[kStagesPerWorld] = {{72, 238},  {182, 238}, {292, 238}, {72, 328},
                                                 {292, 328}, {72, 418},  {182, 418}, {292, 418}};
constexpr Point kBossPanel{182, 328};
// The title's slot A after its start item, and its records item.
constexpr Point kStartItem{100, 150};
constexpr Point kSlotA{200, 150};
constexpr Point kRecordsItem{100, 300};
// The records screen's arrow to the next world.
constexpr Point kNextWorldArrow{592, 33};

// Frames between the clicks of a wait, and between the records screen's captured frames.
constexpr int kClickEvery = 20;
constexpr int kCaptureEvery = 50;
// Frames a wait may last (the longest a story scene takes, clicked through) before the run
// counts as stuck.
constexpr std::int64_t kFramesPerWait = 2000;
// Frames the records screen shows each world.
constexpr int kRecordsPage = 150;

struct Map {
    std::string folder;  // "mainmap" or "bossmap"
    std::string name;    // "1-1", "pellun"
    std::string Path() const { return "data/" + folder + "/" + name + ".bin"; }
    std::string RoutePath() const { return kMapSources + "/" + folder + "/" + name + ".route"; }
};

struct MapInfo {
    std::int32_t stars = 0;
    std::string name;  // UTF-8, as the map's caption shows it
};

std::optional<MapInfo> ReadMapInfo(const Map& map) {
    std::ifstream in(kGameFolder + "/" + map.Path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto trailer = mapfile::DecodeTrailer(bytes);
    if (!trailer) return std::nullopt;
    std::string_view name = mapfile::StageName(trailer->text);
    if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
    return MapInfo{trailer->starCount, SjisToUtf8(name)};
}

// The part of a map's window caption the script waits for: the full-width space and hyphen
// that open the in-stage scene's name.
std::string CaptionOf(const MapInfo& info) { return "\u3000-" + info.name; }

// A frame number as the input script writes it: decimal, or 0x hexadecimal.
std::optional<std::int64_t> FrameNumber(const std::string& word) {
    try {
        std::size_t used = 0;
        const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
        const std::int64_t value = std::stoll(word, &used, hex ? 16 : 10);
        if (used != word.size() || value < 0) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

const std::regex kWaitTrace("input: waited for caption, next part from frame ([0-9]+): ");

// The frame after the one that sets the map's caption under --stage, from which its route's
// frames are shifted; none when the caption never comes.
std::optional<std::int64_t> StageCaptionFrame(const Map& map, const MapInfo& info, const std::string& root) {
    const std::string script = root + "/wait-" + map.name + ".txt";
    std::ofstream(script) << "0 wait " << CaptionOf(info) << "\n";
    e2e::Child game = e2e::Start({kGame, "--headless", "--root", root, "--stage", map.Path(), "--input", script,
                                  "--frames", "30", "--seed", "1", "--trace", "--no-pixels"},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 60s);
    if (!status || *status != 0) return std::nullopt;
    std::smatch match;
    const std::string out = e2e::ReadFile(game.stdoutPath);
    if (!std::regex_search(out, match, kWaitTrace)) return std::nullopt;
    return std::stoll(match[1]);
}

// The last `count` lines of a text.
std::string LastLines(const std::string& text, int count) {
    std::size_t start = text.size();
    for (int n = 0; n <= count; ++n) {
        if (start == 0 || (start = text.rfind('\n', start - 1)) == std::string::npos) return text;
    }
    return text.substr(start + 1);
}

// One input script of parts ended by waits, each part counting frames from its own start.
class StoryScript {
public:
    void Line(std::int64_t frame, const std::string& command) {
        text_ << frame << ' ' << command << '\n';
        last_ = std::max(last_, frame);
    }
    void Click(std::int64_t frame) {
        Line(frame, "press left");
        Line(frame + 1, "release left");
    }
    // Waits for a caption, clicking meanwhile where the cursor is.
    void ClickWait(std::int64_t frame, const std::string& caption) {
        text_ << frame << " clickwait " << kClickEvery << ' ' << caption << '\n';
        waits_.push_back(caption);
        frames_ += frame;
        last_ = 0;
    }
    // A route's lines, their frames moved `shift` earlier; false (with `error`) for a line
    // that would come before the part begins or has no frame.
    bool Route(const std::string& route, std::int64_t shift, std::string& error) {
        std::istringstream lines(route);
        std::string line;
        while (std::getline(lines, line)) {
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string first;
            if (!(words >> first)) continue;
            const std::optional<std::int64_t> frame = FrameNumber(first);
            if (!frame || *frame < shift) {
                error = "a line before the map's caption comes: " + line;
                return false;
            }
            std::string rest;
            std::getline(words, rest);
            Line(*frame - shift, rest);
        }
        return true;
    }
    std::int64_t Last() const { return last_; }
    // The frames of all parts, without the waits.
    std::int64_t Frames() const { return frames_ + last_; }
    std::string Text() const { return text_.str(); }
    const std::vector<std::string>& Waits() const { return waits_; }

private:
    std::ostringstream text_;
    std::int64_t last_ = 0;
    std::int64_t frames_ = 0;
    std::vector<std::string> waits_;
};

// A line of a captured frame's quad list: the sheet, the destination and the source.
struct Quad {
    std::string sheet;
    float x, y, w, h, sx, sy, sw, sh;
};

std::vector<Quad> ReadQuads(const std::string& path) {
    std::vector<Quad> quads;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Quad q{};
        std::string dst, src;
        if (words >> q.sheet >> dst >> q.x >> q.y >> q.w >> q.h >> src >> q.sx >> q.sy >> q.sw >> q.sh)
            quads.push_back(q);
    }
    return quads;
}

// The records sheet's quads name its file and entry, "...result.lag[result]".
bool OnRecordsSheet(const Quad& q) { return q.sheet.ends_with("[result]"); }

bool IsDigit(const Quad& q) { return OnRecordsSheet(q) && q.w == 16 && q.h == 25 && q.sy == 512 && q.sh == 25; }

// The number drawn in the records sheet's small digits whose left edges lie in [left, right)
// on the row at y, read left to right; none when no digit stands there.
std::optional<int> NumberAt(const std::vector<Quad>& quads, float left, float right, float y) {
    std::vector<const Quad*> digits;
    for (const Quad& q : quads)
        if (IsDigit(q) && q.y == y && q.x >= left && q.x < right) digits.push_back(&q);
    if (digits.empty()) return std::nullopt;
    std::sort(digits.begin(), digits.end(), [](const Quad* a, const Quad* b) { return a->x < b->x; });
    int value = 0;
    for (const Quad* d : digits) value = value * 10 + int(d->sx / 16);
    return value;
}

// The world (0 to 7) a captured frame of the records screen shows, or none for another scene.
std::optional<int> RecordsWorld(const std::vector<Quad>& quads) {
    bool whole = false;
    std::optional<int> world;
    for (const Quad& q : quads) {
        if (OnRecordsSheet(q) && q.x == 0 && q.y == 0 && q.w == 640 && q.h == 480) whole = true;
        if (IsDigit(q) && q.x == 490 && q.y == 17) world = int(q.sx / 16) - 1;
    }
    return whole ? world : std::nullopt;
}

std::int32_t Shown(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, 9999); }

// What the records screen draws of a world, against the records file.
void ExpectRecordsShown(const std::vector<Quad>& quads, int world, const std::vector<std::int32_t>& records) {
    for (int i = 0; i < kStagesPerWorld + 1; ++i) {
        const bool boss = i == kStagesPerWorld;
        const std::size_t at = std::size_t(boss ? 64 + world : world * kStagesPerWorld + i) * 3;
        const float y = boss ? 392.0f : 104.0f + 36.0f * float(i);
        SCOPED_TRACE(boss ? "boss row" : "row " + std::to_string(i + 1));
        if (records[at] == kNoRecord) {
            EXPECT_FALSE(NumberAt(quads, 374, 600, y)) << "no record, no number";
            continue;
        }
        EXPECT_EQ(NumberAt(quads, 512, 600, y), Shown(records[at])) << "score";
        EXPECT_EQ(NumberAt(quads, 430, 512, y), Shown(records[at + 1])) << "time";
        if (!boss) {
            EXPECT_EQ(NumberAt(quads, 374, 375, y), std::clamp(records[at + 2], 0, 9)) << "stars";
        }
    }
}

TEST(Playthrough, TheWholeStoryFromTheTitleToTheStaffRollThenTheRecords) {
    std::vector<Map> maps;
    for (int world = 1; world <= kWorlds; ++world) {
        for (int stage = 1; stage <= kStagesPerWorld; ++stage)
            maps.push_back({"mainmap", std::to_string(world) + "-" + std::to_string(stage)});
        maps.push_back({"bossmap", kBossMaps[std::size_t(world - 1)]});
    }
    for (const Map& map : maps) ASSERT_TRUE(fs::exists(map.RoutePath())) << "no route for " << map.name;

    const std::string root = e2e::ScratchProgramFolder(kGameFolder, "playthrough");
    const std::string capture = root + "/capture";
    // The --stage runs save in slot A: their own folder leaves the story's slot new.
    const std::string stageStart = e2e::ScratchProgramFolder(kGameFolder, "playthrough-stage-start");
    std::map<std::string, MapInfo> infos;
    std::map<std::string, std::int64_t> shifts;  // by folder: the --stage start is one for all
    for (const Map& map : maps) {
        const std::optional<MapInfo> info = ReadMapInfo(map);
        ASSERT_TRUE(info) << map.Path() << " has no readable trailer";
        infos[map.name] = *info;
        if (!shifts.count(map.folder)) {
            const std::optional<std::int64_t> shift = StageCaptionFrame(map, *info, stageStart);
            ASSERT_TRUE(shift) << map.Path() << " under --stage never showed " << CaptionOf(*info);
            shifts[map.folder] = *shift;
        }
    }

    StoryScript script;
    script.Line(10, "move " + std::to_string(kStartItem.x) + " " + std::to_string(kStartItem.y));
    script.Click(20);  // skips the title's opening
    script.Click(50);  // start
    script.Line(70, "move " + std::to_string(kSlotA.x) + " " + std::to_string(kSlotA.y));
    script.Click(72);  // slot A, a new game: the opening story scene, clicked through
    script.ClickWait(80, "Stage Select - W1 -");
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const Map& map = maps[m];
        const bool boss = map.folder == "bossmap";
        const Point panel = boss ? kBossPanel : kStagePanels[m % (kStagesPerWorld + 1)];
        // The panel is clicked until the map starts; a boss's introduction takes the clicks.
        script.Line(script.Last() + 10, "move " + std::to_string(panel.x) + " " + std::to_string(panel.y));
        script.ClickWait(script.Last() + 10, CaptionOf(infos[map.name]));
        std::string error;
        ASSERT_TRUE(script.Route(e2e::ReadFile(map.RoutePath()), shifts[map.folder], error))
            << map.RoutePath() << ": " << error;
    }
    // After the staff roll the route leaves the title showing, where the run ends.
    script.Line(script.Last() + 30, "close");
    const std::string scriptPath = root + "/story.txt";
    std::ofstream(scriptPath) << script.Text();

    // Only a run that stops waiting somewhere goes on to this many frames.
    const std::int64_t frameCap = script.Frames() + kFramesPerWait * std::int64_t(script.Waits().size());
    e2e::Child game = e2e::Start({kGame, "--headless", "--root", root, "--input", scriptPath, "--frames",
                                  std::to_string(frameCap), "--seed", "1", "--trace", "--no-pixels", "--capture",
                                  capture, "--capture-every", std::to_string(frameCap + 1)},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 120s + std::chrono::milliseconds(frameCap));
    ASSERT_TRUE(status.has_value()) << e2e::ReadFile(game.stderrPath);
    ASSERT_EQ(*status, 0) << e2e::ReadFile(game.stderrPath);

    // Every wait ended: the story went from scene to scene as the script expects.
    const std::string out = e2e::ReadFile(game.stdoutPath);
    const auto waited = std::distance(std::sregex_iterator(out.begin(), out.end(), kWaitTrace), std::sregex_iterator());
    const std::vector<std::string>& waits = script.Waits();
    ASSERT_EQ(std::size_t(waited), waits.size())
        << "the story stopped waiting for \"" << waits[std::min(std::size_t(waited), waits.size() - 1)]
        << "\"; the last captions:\n"
        << LastLines(e2e::ReadFile(capture + "/captions.txt"), 8);
    const std::string captions = e2e::ReadFile(capture + "/captions.txt");
    const std::size_t lastTitle = captions.rfind("-Title-");
    ASSERT_NE(lastTitle, std::string::npos);
    EXPECT_EQ(captions.find("Stage Select", lastTitle), std::string::npos) << "the story ends on the title";

    // The story scenes in their order: the opening, each boss's introduction and its world's
    // clear, the staff roll after the last.
    std::vector<std::string> scenes = {"Opening"};
    for (int world = 1; world <= kWorlds; ++world) {
        scenes.push_back("W" + std::to_string(world) + "BOSS");
        scenes.push_back("W" + std::to_string(world) + "Clear");
    }
    scenes.push_back("Staffroll");
    std::vector<std::string> played;
    const std::regex loading("Loading '([^']+)\\.as'\\.");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), loading); it != std::sregex_iterator(); ++it)
        if ((*it)[1] != "Story") played.push_back((*it)[1]);
    EXPECT_EQ(played, scenes) << "story scenes";
    // The file layer wrote nothing: every picture, font and sound of the story loaded. A failed
    // load ends in "Failed!", a damaged packed file in its decode message.
    for (const char* message : {"\nFailed!\n", "\u30c7\u30b3\u30fc\u30c9\u306b\u5931\u6557"})
        EXPECT_EQ(out.find(message), std::string::npos) << "the file layer's message " << message;

    // Each map cleared with every star it holds.
    for (const Map& map : maps) {
        const std::string cleared =
            "stage cleared: " + map.Path() + " with " + std::to_string(infos[map.name].stars) + " stars\n";
        EXPECT_NE(out.find(cleared), std::string::npos) << "no clear with every star of " << map.Path();
    }

    // The save files: the slot's whole progress, every record with its stars, the star counts.
    EXPECT_EQ(e2e::ReadInts(root + "/savedata/flagA.dat"), (std::vector<std::int32_t>{1, kWorlds}));
    EXPECT_EQ(e2e::ReadInts(root + "/savedata/flagM.dat"), std::vector<std::int32_t>{kWorlds});
    const std::vector<std::int32_t> recordFile = e2e::ReadInts(root + "/savedata/flagS.dat");
    const std::vector<std::int32_t> counts = e2e::ReadInts(root + "/savedata/countA.dat");
    ASSERT_EQ(recordFile.size(), kRecords * 3);
    ASSERT_EQ(counts.size(), std::size_t(kWorlds * kStagesPerWorld));
    for (std::size_t m = 0; m < maps.size(); ++m) {
        const Map& map = maps[m];
        const std::size_t world = m / (kStagesPerWorld + 1);
        const std::size_t record = map.folder == "bossmap" ? 64 + world : world * kStagesPerWorld + m % (kStagesPerWorld + 1);
        SCOPED_TRACE(map.name);
        EXPECT_NE(recordFile[record * 3], kNoRecord) << "score";
        EXPECT_NE(recordFile[record * 3 + 1], kNoRecord) << "time";
        EXPECT_EQ(recordFile[record * 3 + 2], infos[map.name].stars) << "stars";
        if (map.folder == "mainmap") {
            EXPECT_EQ(counts[record], infos[map.name].stars + 1) << "star count";
        }
    }
    // The records past the boss maps' belong to no map.
    for (std::size_t record = 72; record < kRecords; ++record) EXPECT_EQ(recordFile[record * 3], kNoRecord) << record;
    for (std::size_t world = 0; world < kWorlds; ++world) {
        const auto first = counts.begin() + std::ptrdiff_t(world * kStagesPerWorld);
        EXPECT_GE(std::accumulate(first, first + kStagesPerWorld, 0), kBossThresholds[world])
            << "world " << world + 1 << "'s star total opens its boss";
    }

    // The game started again, the records screen reached from the title draws every world's
    // records as the file holds them: the last captured frame of each world.
    std::ostringstream records;
    records << "10 move " << kRecordsItem.x << " " << kRecordsItem.y << "\n"
            << "20 press left\n21 release left\n"   // skips the title's opening
            << "70 press left\n71 release left\n"   // the records
            << "200 move " << kNextWorldArrow.x << " " << kNextWorldArrow.y << "\n";
    for (int world = 1; world < kWorlds; ++world)
        records << 200 + kRecordsPage * world << " press left\n" << 201 + kRecordsPage * world << " release left\n";
    const int recordsEnd = 200 + kRecordsPage * kWorlds;
    records << recordsEnd << " close\n";
    std::ofstream(root + "/records.txt") << records.str();
    const std::string recordsCapture = root + "/records";
    e2e::Child screen = e2e::Start({kGame, "--headless", "--root", root, "--input", root + "/records.txt", "--frames",
                                    std::to_string(recordsEnd + 1), "--no-pixels", "--capture", recordsCapture,
                                    "--capture-every", std::to_string(kCaptureEvery), "--capture-quads"},
                                   e2e::kNoDisplay);
    const auto screenStatus = e2e::Wait(screen, 120s);
    ASSERT_TRUE(screenStatus.has_value()) << e2e::ReadFile(screen.stderrPath);
    ASSERT_EQ(*screenStatus, 0) << e2e::ReadFile(screen.stderrPath);
    std::map<int, std::string> shown;
    for (const auto& entry : fs::directory_iterator(recordsCapture)) {
        if (entry.path().extension() != ".txt" || entry.path().filename().string().rfind("frame-", 0) != 0) continue;
        if (const std::optional<int> world = RecordsWorld(ReadQuads(entry.path().string()))) {
            std::string& latest = shown[*world];
            latest = std::max(latest, entry.path().string());
        }
    }
    ASSERT_EQ(shown.size(), std::size_t(kWorlds)) << "worlds the records screen showed";
    for (const auto& [world, frame] : shown) {
        SCOPED_TRACE("records of world " + std::to_string(world + 1) + " in " + frame);
        ExpectRecordsShown(ReadQuads(frame), world, recordFile);
    }
    if (!HasFailure()) {
        fs::remove_all(root);
        fs::remove_all(stageStart);
    }
}

}  // namespace
