// Map sources: the parser and its errors, the map part of the data builder, and the real maps
// under content/maps as the game's stage loader sees them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/mapfile/MapFileIo.h"
#include "source/stage/Map.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"
#include "tools/databuilder/DataBuilder.h"
#include "tools/mapsource/MapSource.h"

namespace {

namespace fs = std::filesystem;

constexpr char kGoodSource[] =
    "# a small stage\n"
    "name Two Steps\n"
    "info Walk right.\n"
    "info Mind the gap.\n"
    "size 16 12\n"
    "cursor 320 200\n"
    "par 25\n"
    "limit 90\n"
    "background 2\n"
    "music 3\n"
    "legend large G 21\n"
    "legend block # 2\n"
    "legend object N 11\n"
    "legend object * 100\n"
    "large\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "..............G.\n"
    "................\n"
    "................\n"
    "................\n"
    "object\n"
    ".N..............\n"
    "................\n"
    "....*......*....\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "block\n"
    "................\n"
    "................\n"
    "................\n"
    "#######.........\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "................\n"
    "################\n";

// Reads a cell from a layer stored row by row, assuming the 16-column width of the sources here.
// For example, column 14, row 8 is index 8 * 16 + 14 = 142.
mapfile::CellCode At(const std::vector<mapfile::CellCode>& layer, int column, int row) {
    return layer[std::size_t(row) * 16 + std::size_t(column)];
}

// Parses the sample source and checks that each setting, the joined text and chosen cells land
// where the source put them.
TEST(MapSource, ReadsSettingsTextAndLayers) {
    const mapsource::ParsedMap parsed = mapsource::ParseMapSource(kGoodSource);
    ASSERT_TRUE(parsed.Ok()) << mapsource::FormatError("good", parsed.errors.front());
    const mapfile::MapFile& map = parsed.map;
    // Pixel size is 40 per cell: 16 columns give 640 and 12 rows give 480.
    EXPECT_EQ(map.width, 640);
    EXPECT_EQ(map.height, 480);
    // The last field, 2, matches the two '*' cells mapped to 100. It is not written in the source,
    // so the parser derives it from the object layer.
    EXPECT_EQ(map.settings, (mapfile::MapSettings{320, 200, 25, 90, 2, 3, 2}));
    // The name and info lines are joined with CRLF, with no trailing separator.
    EXPECT_EQ(map.text, "Two Steps\r\nWalk right.\r\nMind the gap.");
    // Legend codes replace their characters: the 'G' at column 14, row 8 becomes 21.
    EXPECT_EQ(At(map.largeLayer, 14, 8), 21);
    EXPECT_EQ(At(map.objectLayer, 1, 0), 11);
    EXPECT_EQ(At(map.objectLayer, 11, 2), 100);
    EXPECT_EQ(At(map.blockLayer, 6, 3), 2);
    // A '.' in a block row stays 0 even between legend characters.
    EXPECT_EQ(At(map.blockLayer, 7, 3), 0);
    EXPECT_EQ(At(map.blockLayer, 15, 11), 2);
    // 16 × 12 = 192 large cells, of which only the single 'G' is nonzero, leaving 191 zeros.
    EXPECT_EQ(std::count(map.largeLayer.begin(), map.largeLayer.end(), 0), 191);
}

// A source with only a name, a size and one layer still parses. The test also checks that CRLF
// line endings are accepted.
TEST(MapSource, DefaultsAndCrLfSources) {
    std::string source = "name Plain\r\nsize 16 12\r\nlegend block # 2\r\nblock\r\n";
    // Eleven empty rows followed by a full row of '#' at row 11, each ending in CRLF.
    for (int row = 0; row < 12; ++row) source += (row == 11 ? std::string(16, '#') : std::string(16, '.')) + "\r\n";
    const mapsource::ParsedMap parsed = mapsource::ParseMapSource(source);
    ASSERT_TRUE(parsed.Ok()) << mapsource::FormatError("crlf", parsed.errors.front());
    // With no cursor, par, limit, background or music line, all settings equal a value-initialised
    // MapSettings. There are no '*' cells to count either.
    EXPECT_EQ(parsed.map.settings, mapfile::MapSettings{});
    // Without info lines, the text is the name alone, with no trailing CRLF.
    EXPECT_EQ(parsed.map.text, "Plain");
    EXPECT_EQ(At(parsed.map.blockLayer, 0, 11), 2);
}

// Replaces the first occurrence of `from` in the good source.
std::string GoodWith(const std::string& from, const std::string& to) {
    // If `from` is absent, the EXPECT records a failure and the source comes back unchanged. The
    // caller then tests the good source instead.
    std::string source = kGoodSource;
    const std::size_t at = source.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) source.replace(at, from.size(), to);
    return source;
}

// Each case breaks the good source in one way. It expects the first reported error to carry the
// given 1-based line and to contain the message fragment.
TEST(MapSource, ReportsEachErrorWithItsLine) {
    struct Case {
        std::string source;
        int line;
        std::string message;
    };
    const std::vector<Case> cases = {
        {GoodWith("par 25", "parr 25"), 7, "unknown line 'parr'"},
        {GoodWith("par 25", "par 2x"), 7, "'2x' is not a number"},
        {GoodWith("par 25", "par -1"), 7, "'-1' is not a number from 0"},
        {GoodWith("limit 90", "limit"), 8, "'limit' takes one number"},
        {GoodWith("music 3", "music 3\npar 4"), 11, "'par' given twice"},
        {GoodWith("cursor 320 200", "cursor 640 200"), 6, "'cursor' takes"},
        {GoodWith("size 16 12", "size 15 12"), 5, "'size' takes columns from 16"},
        {GoodWith("legend block # 2", "legend block # 2\nlegend block # 4"), 13, "'#' is already in the legend"},
        {GoodWith("legend block # 2", "legend block . 2"), 12, "'.' always means an empty cell"},
        {GoodWith("legend block # 2", "legend floor # 2"), 12, "'legend' takes a layer"},
        {GoodWith("legend block # 2", "legend block # 0"), 12, "must be above 0"},
        {GoodWith("#######.........", "#######...x....."), 45, "no legend entry for 'x'"},
        {GoodWith("..............G.", "..............G"), 24, "the row has 15 cells, not 16"},
        {GoodWith("info Mind the gap.", "info Mind the gap.\ninfo 3\ninfo 4"), 6, "more than 3 info lines"},
        {GoodWith("name Two Steps", "name Two \xEF\xBC\xB3teps"), 2, "not printable ASCII"},
        {GoodWith("name Two Steps", "name " + std::string(64, 'n')), 2, "longer than 63 bytes"},
        {GoodWith("name Two Steps\n", ""), 0, "no 'name' line"},
        {GoodWith("size 16 12\n", ""), 14, "the large layer comes before 'size'"},
        {GoodWith("object\n", "large\n"), 28, "the large layer is drawn twice"},
        {std::string(kGoodSource).substr(0, std::string(kGoodSource).size() - 34), 41,
         "the block layer has 10 of 12 rows"},
    };
    for (const Case& c : cases) {
        const mapsource::ParsedMap parsed = mapsource::ParseMapSource(c.source);
        // ASSERT stops the whole test at the first case that parses. This also keeps
        // errors.front() from being read on an empty list.
        ASSERT_FALSE(parsed.Ok()) << c.message;
        const mapsource::SourceError& error = parsed.errors.front();
        // The parser's own message is streamed along so a wrong line number shows what was
        // reported instead.
        EXPECT_EQ(error.line, c.line) << c.message << " / " << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// FormatError writes "file:line: message", dropping the line part when the line is 0.
TEST(MapSource, FormatsErrorsWithFileAndLine) {
    EXPECT_EQ(mapsource::FormatError("maps/a.txt", {12, "bad"}), "maps/a.txt:12: bad");
    EXPECT_EQ(mapsource::FormatError("maps/a.txt", {0, "bad"}), "maps/a.txt: bad");
}

// A content folder of our own in the test's scratch folder.
class MapPart : public ::testing::Test {
protected:
    // Each test gets a folder named after itself, and it is emptied first. Leftovers from an
    // earlier run cannot leak in.
    void SetUp() override {
        root_ = fs::path(::testing::TempDir()) / ("sornel_mapsource_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        // The builder reads these three folders under content/maps. Each case starts with all
        // three present and empty.
        for (const char* folder : {"mainmap", "bossmap", "editmap"}) fs::create_directories(Content() / "maps" / folder);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Content() const { return root_ / "content"; }
    // Binary mode keeps the written text byte for byte, so LF sources stay LF.
    void Put(const std::string& relative, const std::string& text) const {
        std::ofstream(Content() / "maps" / relative, std::ios::binary) << text;
    }
    // Runs only the map part of the builder into root/game and returns the errors it collected. An
    // empty list means the build passed.
    std::vector<std::string> Build() const {
        databuilder::Output out(root_ / "game");
        databuilder::BuildMaps(Content(), out);
        return out.Errors();
    }
    fs::path Game() const { return root_ / "game"; }

    // Matches by substring, so a test can name just the telling part of an error.
    static bool Mentions(const std::vector<std::string>& errors, const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }

private:
    fs::path root_;
};

// Shows where each folder goes. mainmap and bossmap sources become .bin files under game/data,
// editmap sources go to game/editmap, and a boss .dat file is copied as it stands.
TEST_F(MapPart, WritesEachFolderThroughTheMapCodec) {
    Put("mainmap/1-1.txt", kGoodSource);
    Put("bossmap/pellun.txt", kGoodSource);
    Put("bossmap/kovvi.dat", "100 200\n300 400\n");
    Put("editmap/lesson01.txt", kGoodSource);
    // Nothing in this set should fail. That includes the .dat beside the bossmap, which no .txt of
    // the same name holds in this folder.
    ASSERT_EQ(Build(), std::vector<std::string>{});
    const auto map = mapfile::ReadMapFile((Game() / "data/mainmap/1-1.bin").string());
    ASSERT_TRUE(map);
    // Reading the written file back through the codec proves the derived star count of 2 survived
    // encoding.
    EXPECT_EQ(map->settings.starCount, 2);
    EXPECT_EQ(map->text, "Two Steps\r\nWalk right.\r\nMind the gap.");
    EXPECT_TRUE(fs::exists(Game() / "data/bossmap/pellun.bin"));
    EXPECT_TRUE(fs::exists(Game() / "editmap/lesson01.bin"));
    std::ifstream kovvi(Game() / "data/bossmap/kovvi.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kovvi), {}), "100 200\n300 400\n");
}

TEST_F(MapPart, NamesTheFileAndLineOfAParseError) {
    Put("mainmap/1-1.txt", GoodWith("par 25", "parr 25"));
    const auto errors = Build();
    const std::string where = (Content() / "maps/mainmap/1-1.txt").string() + ":7: unknown line 'parr'";
    EXPECT_TRUE(Mentions(errors, where)) << ::testing::PrintToString(errors);
    EXPECT_FALSE(fs::exists(Game() / "data/mainmap/1-1.bin"));
}

// Object codes 54 and 64 in a map call for a .dat file of the map's name. Each kind has its own
// layout, checked as the messages below show. Stray or unreadable data files are reported too.
TEST_F(MapPart, ChecksBossDataFiles) {
    const std::string kovviVariant = GoodWith("legend object * 100", "legend object * 54");
    const std::string istrelVariant = GoodWith("legend object * 100", "legend object * 64");
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string error;  // empty: builds
    };
    // Code 54 wants exactly four integers. Code 64 wants whole triples whose first number is
    // checked as a direction: 5 and 0 are rejected, while 2 and 8 pass. A .dat with no map of its
    // name fails even in mainmap. knife.dat in bossmap is checked without any map, and a file of
    // another type is refused.
    const std::vector<Case> cases = {
        {{{"editmap/k.txt", kovviVariant}, {"editmap/k.dat", "1 2 3 4"}}, ""},
        {{{"editmap/i.txt", istrelVariant}, {"editmap/i.dat", "2 10 20\n8 30 40\n"}}, ""},
        {{{"editmap/k.txt", kovviVariant}}, "its boss needs k.dat beside it"},
        {{{"editmap/k.txt", kovviVariant}, {"editmap/k.dat", "1 2 3"}}, "holds 4 integers, not 3"},
        {{{"editmap/i.txt", istrelVariant}, {"editmap/i.dat", "2 10 20 8 30"}}, "whole triples"},
        {{{"editmap/i.txt", istrelVariant}, {"editmap/i.dat", "5 10 20"}}, "knife 1 has direction 5"},
        {{{"editmap/i.txt", istrelVariant}, {"editmap/i.dat", "2 ten 20"}}, "not whitespace-separated"},
        {{{"editmap/stray.dat", "1 2 3 4"}}, "no map of this name holds"},
        {{{"mainmap/kovvi.dat", "1 2 3 4"}}, "no map of this name holds"},
        {{{"bossmap/knife.dat", "0 1 2"}}, "knife 1 has direction 0"},
        {{{"editmap/notes.md", "x"}}, "neither a map source"},
    };
    for (const Case& c : cases) {
        // The cases share one root, so the folders are rebuilt before each case. Otherwise files
        // from the last case would stay behind.
        for (const char* folder : {"mainmap", "bossmap", "editmap"}) {
            fs::remove_all(Content() / "maps" / folder);
            fs::create_directories(Content() / "maps" / folder);
        }
        for (const auto& [name, text] : c.files) Put(name, text);
        const auto errors = Build();
        if (c.error.empty()) {
            EXPECT_EQ(errors, std::vector<std::string>{});
        } else {
            EXPECT_TRUE(Mentions(errors, c.error)) << c.error << ": " << ::testing::PrintToString(errors);
        }
    }
}

// The real maps, built into the stage test's own folder and loaded by the game's loader.
class ContentMaps : public stagetest::StageTest {
protected:
    // Needs SORNEL_SOURCE_DIR to find the real content. Output goes to the current folder so the
    // stage loader can open the same relative paths.
    void SetUp() override {
        StageTest::SetUp();
        const char* source = std::getenv("SORNEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        databuilder::Output out(fs::current_path());
        databuilder::BuildMaps(fs::path(source) / "content", out);
        ASSERT_EQ(out.Errors(), std::vector<std::string>{});
        // Only the built maps are kept. Copied .dat files also appear in Files() but are left out.
        for (const std::string& file : out.Files())
            if (fs::path(file).extension() == ".bin") maps.push_back(file);
    }

    // The codes of each layer that make the loader create something: an object, an enemy, a
    // boss flag or the player's start.
    static std::array<std::set<int>, 3> LoaderTable() {
        // Tries every code from 1 to 255 alone at column 5, row 4 of a probe map in each layer.
        // That is 765 loads, each into a fresh map after the bodies are cleared. A code is counted
        // if the load spawned an object or enemy or moved the player off x = 0. A start at column
        // 5 would put the player at x = 200.
        std::array<std::set<int>, 3> table;
        // The table is indexed by the Layer value. UseEveryCellCodeOfTheLoaderAndNoOther then
        // indexes the same array in the order large, block, object.
        for (const auto layer : {stagetest::Layer::Large, stagetest::Layer::Block, stagetest::Layer::Object}) {
            for (int code = 1; code < 256; ++code) {
                stagetest::MapBuilder().Cell(layer, 5, 4, code).Write("probe.bin");
                GameWorld::ClearBodies();
                CurrentStage::map = std::make_unique<CMap01_1>();
                CurrentStage::map->Load("probe.bin");
                if (!GameWorld::objects.empty() || !GameWorld::enemies.empty() || GameWorld::player->x != 0.0f)
                    table[std::size_t(layer)].insert(code);
            }
        }
        return table;
    }

    std::vector<std::string> maps;
};

// Keeps the stems of files whose parent path equals `folder` exactly. The result follows the order
// of `files`, so comparing it to a vector is order-sensitive.
std::vector<std::string> Names(const std::vector<std::string>& files, const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& file : files)
        if (fs::path(file).parent_path() == folder) names.push_back(fs::path(file).stem().string());
    return names;
}

// Story maps are 1-1 through 8-8 in that order. Bosses are compared as a set, so their order does
// not matter. editmap needs at least nine maps.
TEST_F(ContentMaps, HoldEveryStoryBossAndLessonMap) {
    std::vector<std::string> story;
    for (int world = 1; world <= 8; ++world)
        for (int stage = 1; stage <= 8; ++stage) story.push_back(std::to_string(world) + "-" + std::to_string(stage));
    EXPECT_EQ(Names(maps, "data/mainmap"), story);
    const std::set<std::string> bosses = {"pellun", "vek", "yarr", "tarnel", "skiv", "gorvy", "fennil", "LastBattle"};
    const auto bossNames = Names(maps, "data/bossmap");
    EXPECT_EQ(std::set<std::string>(bossNames.begin(), bossNames.end()), bosses);
    EXPECT_GE(Names(maps, "editmap").size(), 9u);
    EXPECT_TRUE(fs::exists("data/bossmap/kovvi.dat"));
    EXPECT_TRUE(fs::exists("data/bossmap/knife.dat"));
}

// For each built map, the player must stand on the first start cell found row by row, at 40 pixels
// per cell. Each map needs a goal, a Sorvin or at most one boss, and a star total matching the
// map's star cells.
TEST_F(ContentMaps, LoadWithAStartAWayToEndAndTheirStarCount) {
    for (const std::string& path : maps) {
        SCOPED_TRACE(path);
        const auto map = mapfile::ReadMapFile(path);
        ASSERT_TRUE(map);
        const auto& objects = map->objectLayer;
        // Codes 11 and 12 both count as a start. find_if takes the first in row-major order, and
        // that is the one the loader is expected to use.
        const auto start = std::find_if(objects.begin(), objects.end(), [](int c) { return c == 11 || c == 12; });
        ASSERT_NE(start, objects.end()) << "no player start";
        const auto index = std::size_t(start - objects.begin());

        // The scene outlives each loop pass, so flags from the previous map are cleared before
        // loading the next.
        scene.bossFlags.clear();
        LoadStage(path);
        // For example, index 142 in a 16-column map is column 142 % 16 = 14, giving x 560, and row
        // 142 / 16 = 8, giving y 320.
        EXPECT_EQ(GameWorld::player->x, 40.0f * float(index % std::size_t(map->Columns())));
        const std::size_t row = index / std::size_t(map->Columns());
        EXPECT_EQ(GameWorld::player->y, 40.0f * float(row));
        const bool goal = !stagetest::ObjectsOfKind(21).empty() || !stagetest::EnemiesOfKind(40).empty();
        EXPECT_TRUE(goal || !scene.bossFlags.empty()) << "neither a goal, Sorvin nor a boss";
        EXPECT_LE(scene.bossFlags.size(), 1u) << "more than one boss";

        const int stars = mapfile::CountStars(objects);
        EXPECT_EQ(GameWorld::player->starTotal, stars);
        EXPECT_EQ(int(stagetest::ObjectsOfKind(100).size()), stars);
        EXPECT_LE(stars, 4);
        const auto name = std::string(mapfile::StageName(map->text));
        EXPECT_FALSE(name.empty());
        EXPECT_LE(map->Columns(), 60);
        EXPECT_LE(map->Rows(), 60);
    }
}

// Every story stage holds exactly 3 stars. Where a stage has a time limit, its par is below that
// limit. World 1 stages are 640 pixels (16 cells) wide.
TEST_F(ContentMaps, StoryMapsFollowTheWorldPlan) {
    // Stars a world needs to open its boss after clearing all 8 stages.
    const int needed[] = {7, 8, 9, 10, 11, 12, 13, 17};
    // Counts limitless stages across all 64. The map set must have at least one and fewer than 16.
    int limitless = 0;
    for (int world = 1; world <= 8; ++world) {
        int stars = 0;
        for (int stage = 1; stage <= 8; ++stage) {
            const std::string path = "data/mainmap/" + std::to_string(world) + "-" + std::to_string(stage) + ".bin";
            const auto map = mapfile::ReadMapFile(path);
            ASSERT_TRUE(map) << path;
            EXPECT_EQ(map->settings.starCount, 3) << path;
            stars += map->settings.starCount;
            if (map->settings.timeLimit == 0) {
                ++limitless;
            } else {
                EXPECT_LT(map->settings.par, map->settings.timeLimit) << path;
            }
            if (world == 1) {
                EXPECT_EQ(map->width, 640) << path;
            }
        }
        // With 3 stars per stage, a world sums to 24, which meets every entry of `needed`,
        // including the 17 for world 8.
        EXPECT_GE(stars, needed[world - 1]) << "world " << world;
    }
    EXPECT_GT(limitless, 0);
    EXPECT_LT(limitless, 16);
}

TEST_F(ContentMaps, BossMapsCarryTheirBossAndTextPrefix) {
    const std::map<std::string, std::set<int>> bossCells = {
        {"pellun", {50}}, {"vek", {60}}, {"yarr", {80}}, {"tarnel", {110}},
        {"skiv", {121, 122}}, {"gorvy", {130}}, {"fennil", {140}}, {"LastBattle", {134}},
    };
    // The world number follows the order of the list below, so "LastBattle" is world 8 and gets
    // the "Final Battle: " prefix.
    int world = 1;
    for (const char* name : {"pellun", "vek", "yarr", "tarnel", "skiv", "gorvy", "fennil", "LastBattle"}) {
        SCOPED_TRACE(name);
        const auto map = mapfile::ReadMapFile(std::string("data/bossmap/") + name + ".bin");
        ASSERT_TRUE(map);
        int bosses = 0;
        // The boss codes for a map are counted across the object layer. skiv accepts either of its
        // two codes, but only one cell in total may match.
        for (const int code : map->objectLayer) bosses += bossCells.at(name).contains(code) ? 1 : 0;
        EXPECT_EQ(bosses, 1);
        const std::string prefix = world == 8 ? "Final Battle: " : "World " + std::to_string(world) + " ";
        // Guards the prefix length used below. "World N " is 8 bytes only for a single-digit N.
        ASSERT_EQ(prefix.size(), world == 8 ? 14u : 8u);
        EXPECT_EQ(map->text.substr(0, prefix.size()), prefix);
        // The stage name must run past the prefix, so something follows it.
        EXPECT_GT(mapfile::StageName(map->text).size(), prefix.size());
        ++world;
    }
}

// Checks both ways. Every nonzero code in a built map must be one the loader acts on in that
// layer. Every such code must appear in at least one map.
TEST_F(ContentMaps, UseEveryCellCodeOfTheLoaderAndNoOther) {
    const auto table = LoaderTable();
    std::array<std::set<int>, 3> used;
    for (const std::string& path : maps) {
        const auto map = mapfile::ReadMapFile(path);
        ASSERT_TRUE(map) << path;
        const std::vector<mapfile::CellCode>* layers[] = {&map->largeLayer, &map->blockLayer, &map->objectLayer};
        for (std::size_t layer = 0; layer < 3; ++layer) {
            for (const int code : *layers[layer]) {
                if (code == 0) continue;
                used[layer].insert(code);
                EXPECT_TRUE(table[layer].contains(code)) << path << ": code " << code << " in layer " << layer;
            }
        }
    }
    for (std::size_t layer = 0; layer < 3; ++layer)
        for (const int code : table[layer])
            EXPECT_TRUE(used[layer].contains(code)) << "no map uses code " << code << " in layer " << layer;
    // A probe that found almost nothing would make both checks pass trivially. This floor catches
    // that case.
    EXPECT_GE(table[0].size(), 20u);  // the probe itself found the loader's table
}

// Gathers the listed object codes across all maps and requires each to appear somewhere. A map
// using 54 or 64 must have its .dat beside its .bin.
TEST_F(ContentMaps, VariantBossesHaveTheirOwnDataFiles) {
    std::set<int> variants;
    for (const std::string& path : maps) {
        const auto map = mapfile::ReadMapFile(path);
        ASSERT_TRUE(map) << path;
        for (const int code : map->objectLayer) {
            if (code != 54 && code != 64 && code != 82 && code != 112 && code != 114 && code != 125 &&
                code != 126 && code != 132 && code != 146)
                continue;
            // 126 is folded into 125, so either one fills that slot in the expected set of eight.
            variants.insert(code == 126 ? 125 : code);
            if (code == 54 || code == 64) {
                // replace_extension works on a copy, so `path` itself is left as it was.
                const fs::path data = fs::path(path).replace_extension(".dat");
                EXPECT_TRUE(fs::exists(data)) << data;
            }
        }
    }
    EXPECT_EQ(variants, (std::set<int>{54, 64, 82, 112, 114, 125, 132, 146}));
}

}  // namespace
