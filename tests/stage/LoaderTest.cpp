// The map loader: creation order, the player's start, switch and poison flags, boss data
// files, the settings, the cursor warp, faulty files and what counts as a stage map.
#include <algorithm>
#include <span>

#include "source/stage/BossMapBlocks.h"
#include "source/stage/DoorsKeysSwitches.h"
#include "source/stage/Istrel.h"
#include "source/stage/Kovvi.h"
#include "source/stage/Map.h"
#include "source/stage/OrdinaryEnemies.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/support/FileOpens.h"

namespace stagetest {
namespace {

// The map path most Loader tests write and then load; each case rewrites it first, so cells from
// an earlier case cannot carry over into the next load.
constexpr char kMap[] = "data/mainmap/1-1.bin";

using Loader = StageTest;

// Creation order asserted here: the whole large layer first, then the block layer, then the object
// layer, and inside each layer row by row from the left. Cells are 40 pixels, so the 'L' at column
// 3 of row 0 lands at x 120, and the 'L' at column 0 of row 1 at y 40.
TEST_F(Loader, CreatesLargeThenBlockThenObjectCellsEachRowByRow) {
    MapBuilder()
        .Legend('L', 1).Legend('b', 2).Legend('k', 1).Legend('s', 100)
        .Legend('e', 20).Legend('m', 90).Legend('S', 41)
        .Draw(Layer::Large, {"...L", "L..."})
        .Draw(Layer::Block, {"..b.", ".b..", "b..."})
        .Draw(Layer::Object, {".s.e", "k..m", "..S."})
        .Write(kMap);
    LoadStage(kMap);

    // Gathering (kind, x, y) tuples lets one comparison check the creation order and every
    // position together.
    std::vector<std::tuple<int, float, float>> objects;
    for (const auto& o : GameWorld::objects) objects.emplace_back(o->kind, o->x, o->y);
    // Some object codes come out as other kinds: 'k', written as 1, becomes kind 4 here. The
    // object layer's 'e', 'm' and 'S' never reach this list because they go to the enemy list.
    const std::vector<std::tuple<int, float, float>> expectedObjects = {
        {1, 120, 0}, {1, 0, 40},                 // large layer
        {2, 80, 0}, {2, 40, 40}, {2, 0, 80},     // block layer
        {100, 40, 0}, {4, 0, 40},                // object layer: star, key
    };
    EXPECT_EQ(objects, expectedObjects);

    std::vector<std::tuple<int, float, float>> enemies;
    for (const auto& e : GameWorld::enemies) enemies.emplace_back(e->kind, e->x, e->y);
    // The same row order holds for enemies: 'e' at column 3 of row 0, 'm' at column 3 of row 1,
    // then 'S' at column 2 of row 2. 'S' is written as 41 but comes out as kind 40 at (80, 80).
    const std::vector<std::tuple<int, float, float>> expectedEnemies = {
        {20, 120, 0}, {90, 120, 40}, {40, 80, 80}};
    EXPECT_EQ(enemies, expectedEnemies);
}

// Start cells are object-layer cells with code 11 or 12. Code 12 is the one that turns her to
// direction 4 with vx -1.5.
TEST_F(Loader, PlayerStartRules) {
    // No start cell: where the reset put her.
    MapBuilder().Write(kMap);
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::player->x, 0.0f);
    EXPECT_EQ(GameWorld::player->y, 0.0f);
    EXPECT_EQ(GameWorld::player->facing, 0);
    EXPECT_EQ(GameWorld::player->direction, 6);

    // Two start cells: the later one in row order wins, also when it comes first in its row.
    MapBuilder().Cell(Layer::Object, 9, 2, 11).Cell(Layer::Object, 1, 5, 12).Write(kMap);
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::player->x, 40.0f);
    EXPECT_EQ(GameWorld::player->y, 200.0f);
    EXPECT_EQ(GameWorld::player->direction, 4);
    EXPECT_EQ(GameWorld::player->vx, -1.5f);

    // A start cell in another layer is no start.
    MapBuilder().Cell(Layer::Block, 3, 3, 11).Write(kMap);
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::player->x, 0.0f);
}

// Death, keys and stars set on the first player must all be back at 0 after the second load. The
// start cell at column 3 again puts her at 3 × 40 = 120.
TEST_F(Loader, EachLoadStartsFromAFreshPlayer) {
    MapBuilder().Cell(Layer::Object, 3, 3, 11).Write(kMap);
    LoadStage(kMap);
    CPlayer* first = GameWorld::player.get();
    first->dead = 1;
    first->keys[0] = 2;
    first->starsGot = 3;
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::player->dead, 0);
    EXPECT_EQ(GameWorld::player->keys[0], 0);
    EXPECT_EQ(GameWorld::player->starsGot, 0);
    EXPECT_EQ(GameWorld::player->x, 120.0f);
}

// Blocks of every colour appear twice, in "0123" and "3210", which gives eight blocks. In row 0,
// 113 at column 0 is followed by 112 at column 3, so 112 is the last switch of colour 0. Each
// block's state must equal its colour's final flag.
TEST_F(Loader, SwitchBlocksFollowTheLastSwitchOfTheirColour) {
    // Colour 0: 113 then 112 -> off. Colour 1: 114 then 115 -> on. Colour 2: no switch -> off.
    // Colour 3: 119 -> on.
    MapBuilder()
        .Legend('A', 113).Legend('a', 112).Legend('b', 114).Legend('B', 115).Legend('D', 119)
        .Legend('0', 122).Legend('1', 123).Legend('2', 124).Legend('3', 125)
        .Draw(Layer::Block, {"A..a", "b.B.", "D...", "0123", "3210"})
        .Write(kMap);
    LoadStage(kMap);
    const CPlayer& p = *GameWorld::player;
    EXPECT_FALSE(p.SwitchFlag(0));
    EXPECT_TRUE(p.SwitchFlag(1));
    EXPECT_FALSE(p.SwitchFlag(2));
    EXPECT_TRUE(p.SwitchFlag(3));
    // ObjectsOf picks the blocks out of the object list by their type.
    const auto blocks = ObjectsOf<COnOffSwitchBlock>();
    ASSERT_EQ(blocks.size(), 8u);
    // The streamed colour names which block failed, because all eight are checked in one loop.
    for (const COnOffSwitchBlock* block : blocks)
        EXPECT_EQ(block->state, block->colour == 1 || block->colour == 3 ? 1 : 0) << block->colour;
}

// Mists of kind 90 take their active flag from the last poison switch in row order, where 152
// gives off and 153 gives on. With no switch they start active. Kind 91 ignores the switch.
TEST_F(Loader, PoisonMistsOfKind90FollowThePoisonSwitch) {
    struct Case {
        const char* what;
        std::vector<int> switches;  // poison switch codes, in row order
        int mist90Active;
    };
    const Case cases[] = {
        {"no switch", {}, 1},
        {"switch off", {152}, 0},
        {"switch on", {153}, 1},
        {"last switch wins", {152, 153}, 1},
        {"last switch wins, off", {153, 152}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapBuilder map;
        // Each switch sits in its own column of row 8, so the i-th code in the case is also the
        // i-th in row order.
        for (std::size_t i = 0; i < c.switches.size(); ++i)
            map.Cell(Layer::Block, int(i), 8, c.switches[i]);
        // The two kind 90 mists surround a kind 91 one, so the check also shows the switch
        // reaching every mist of kind 90, not just the first.
        map.Cell(Layer::Object, 5, 1, 90).Cell(Layer::Object, 6, 1, 91).Cell(Layer::Object, 7, 1, 90);
        map.Write(kMap);
        LoadStage(kMap);
        const auto mists = EnemiesOf<CPoisonMist>();
        ASSERT_EQ(mists.size(), 3u);
        EXPECT_EQ(mists[0]->active, c.mist90Active);
        EXPECT_EQ(mists[1]->active, 1);  // kind 91 is always on
        EXPECT_EQ(mists[2]->active, c.mist90Active);
    }
}

// scene.bossFlags lists each boss cell's code in creation order, here columns 1 to 4 of row 1.
// Code 126 is reported as 124, and the Kovvi cell 54 is reported as 54 even though the enemy it
// creates has kind 50.
TEST_F(Loader, ReportsEveryBossCellInCreationOrder) {
    MapBuilder().Cell(Layer::Object, 1, 1, 82).Cell(Layer::Object, 2, 1, 54)
        .Cell(Layer::Object, 3, 1, 126).Cell(Layer::Object, 4, 1, 134).Write(kMap);
    LoadStage(kMap);
    EXPECT_EQ(scene.bossFlags, (std::vector<int>{82, 54, 124, 134}));
    // The variant of Kovvi is told to the scene, while the boss itself is kind 50.
    const auto kovvi = EnemiesOf<CKovvi>();
    ASSERT_EQ(kovvi.size(), 1u);
    EXPECT_EQ(kovvi[0]->kind, 50);
}

// Each helper writes a one-cell map with the boss at column 4, row 4, which is (160, 160) in
// pixels, loads it and hands back the boss or its knives.
class BossDataFiles : public StageTest {
protected:
    const CKovvi& LoadKovvi(const char* mapPath, int code) {
        MapBuilder().Cell(Layer::Object, 4, 4, code).Write(mapPath);
        LoadStage(mapPath);
        const auto bosses = EnemiesOf<CKovvi>();
        EXPECT_EQ(bosses.size(), 1u);
        // If no boss was made, at(0) throws rather than reading past the end; the EXPECT above has
        // already recorded the failure.
        return *bosses.at(0);
    }

    std::vector<CIstrelKnife*> LoadIstrel(const char* mapPath, int code) {
        MapBuilder().Cell(Layer::Object, 4, 4, code).Write(mapPath);
        LoadStage(mapPath);
        EXPECT_EQ(EnemiesOf<CIstrel>().size(), 1u);
        // The boss must be the first enemy, so its knives are added after it.
        EXPECT_EQ(GameWorld::enemies.front()->kind, code);  // knives stand behind the boss
        return EnemiesOf<CIstrelKnife>();
    }
};

// A code 50 cell reads the shared kovvi.dat as two x y points. A pair with junk in it is dropped
// whole, and reading stops there. Values are clamped to 0 to 4000, the width of a 100-cell map:
// 2147483600 and 4040 become 4000, and -2147483600 becomes 0.
TEST_F(BossDataFiles, KovviTeleportPoints) {
    struct Case {
        const char* what;
        std::optional<std::string> content;
        std::array<int, 4> points;
    };
    const Case cases[] = {
        {"missing", std::nullopt, {0, 0, 0, 0}},
        {"complete", "100 200\r\n300 400\r\n", {100, 200, 300, 400}},
        {"extra values", "1 2 3 4 5 6", {1, 2, 3, 4}},
        {"one pair and a half", "100 200 300", {100, 200, 0, 0}},
        {"junk after a pair", "100 200 x 400", {100, 200, 0, 0}},
        {"junk inside the first pair", "100 x 300 400", {0, 0, 0, 0}},
        {"beyond the largest map", "2147483600 -2147483600 4040 80", {4000, 0, 4000, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first makes a case without content see it missing, rather than the
        // previous case's file.
        std::filesystem::remove("data/bossmap/kovvi.dat");
        if (c.content) WriteTextFile("data/bossmap/kovvi.dat", *c.content);
        const CKovvi& boss = LoadKovvi("data/bossmap/pellun.bin", 50);
        EXPECT_EQ((std::array<int, 4>{boss.point1X, boss.point1Y, boss.point2X, boss.point2Y}),
                  c.points);
        // Setting the points does not move the boss.
        EXPECT_EQ(boss.x, 160.0f);
        EXPECT_EQ(boss.y, 160.0f);
        // Hit points and the active flag are checked too, so filling in the points must leave the
        // rest of the boss as created.
        EXPECT_EQ(boss.hp, 3);
        EXPECT_EQ(boss.active, 1);
    }
}

// Code 54 reads the .dat named after the map (pellun2.bin gives pellun2.dat), so the values in
// kovvi.dat must not appear.
TEST_F(BossDataFiles, KovviVariantReadsTheMapsOwnFile) {
    WriteTextFile("data/bossmap/kovvi.dat", "1 1 1 1");
    WriteTextFile("data/bossmap/pellun2.dat", "40 80 120 160");
    const CKovvi& boss = LoadKovvi("data/bossmap/pellun2.bin", 54);
    EXPECT_EQ(boss.point1X, 40);
    EXPECT_EQ(boss.point2Y, 160);
}

// knife.dat holds triples of direction, x and y. Each whole triple places one knife. An unfinished
// last triple is dropped, and junk ends the reading, so "8 y" stops the file after the first
// knife.
TEST_F(BossDataFiles, IstrelKnives) {
    struct Case {
        const char* what;
        std::optional<std::string> content;
        std::size_t knives;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 0},
        {"two triples", "6 100 200\n4 300 400\n", 2},
        {"incomplete last triple", "6 100 200 8 1", 1},
        {"junk stops reading", "6 100 200 8 y 10 2 5 5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("data/bossmap/knife.dat");
        if (c.content) WriteTextFile("data/bossmap/knife.dat", *c.content);
        EXPECT_EQ(LoadIstrel("data/bossmap/vek.bin", 60).size(), c.knives);
    }

    // These triples are direction 6 at (100, 200), direction 8 at (30, 60) and direction 0 at (1,
    // 2). Only the first two make knives.
    WriteTextFile("data/bossmap/knife.dat", "6 100 200 8 30 60 0 1 2");
    const auto knives = LoadIstrel("data/bossmap/vek.bin", 60);
    ASSERT_EQ(knives.size(), 2u) << "a triple of direction 0 places no knife";
    // A direction 6 knife has kind and contact class 62, starts inactive, moves at vx 4, is 40
    // wide by 32 high and keeps its starting x as homeX.
    const CIstrelKnife& side = *knives[0];
    EXPECT_EQ(side.kind, 62);
    EXPECT_EQ(side.contactClass, 62);
    EXPECT_EQ(side.active, 0);
    EXPECT_EQ(side.direction, 6);
    EXPECT_EQ(side.vx, 4.0f);
    EXPECT_EQ(side.width, 40);
    EXPECT_EQ(side.height, 32);
    EXPECT_EQ(side.homeX, 100);
    EXPECT_EQ(side.x, 100.0f);
    EXPECT_EQ(side.y, 200.0f);
    // A direction 8 knife moves up at vy -4 and has its box turned to 32 by 40.
    const CIstrelKnife& up = *knives[1];
    EXPECT_EQ(up.vy, -4.0f);
    EXPECT_EQ(up.width, 32);
    EXPECT_EQ(up.height, 40);
    // Init with direction 0 leaves a knife unset and inactive.
    CIstrelKnife unset;
    // Calling Init directly with direction 0 shows that such a knife keeps its default kind,
    // activity and position.
    unset.Init(0, 1.0, 2.0);
    EXPECT_EQ(unset.kind, 0);
    EXPECT_EQ(unset.active, 0);
    EXPECT_EQ(unset.x, 0.0f);
}

// Code 64 reads editmap/boss.dat, which sits beside the map. That file holds one triple, so
// exactly one knife is made; the three triples in knife.dat go unused.
TEST_F(BossDataFiles, IstrelVariantReadsTheMapsOwnFile) {
    WriteTextFile("data/bossmap/knife.dat", "6 1 1 6 1 1 6 1 1");
    WriteTextFile("editmap/boss.dat", "2 40 40");
    EXPECT_EQ(LoadIstrel("editmap/boss.bin", 64).size(), 1u);
}

// However many boss cells use a data file, a load opens it once; the next load reads it again.
TEST_F(BossDataFiles, EachDataFileIsReadOncePerLoad) {
    // 16 columns times four boss codes gives 64 bosses. The Kovvi 54 cells read many.dat as the
    // four numbers 6 1 1 6. The Istrel 64 cells read the same file as two triples, so two knives
    // each; each 60 cell gets one knife from knife.dat.
    WriteTextFile("data/bossmap/kovvi.dat", "40 80 120 160");
    WriteTextFile("data/bossmap/knife.dat", "6 100 200");
    WriteTextFile("editmap/many.dat", "6 1 1 6 2 2");  // Kovvi 54 and Istrel 64 share it
    MapBuilder map;
    for (int column = 0; column < 16; ++column) {
        map.Cell(Layer::Object, column, 1, 50).Cell(Layer::Object, column, 3, 60);
        map.Cell(Layer::Object, column, 5, 54).Cell(Layer::Object, column, 7, 64);
    }
    map.Write("editmap/many.bin");
    // FileOpens counts the opens of one path. The Take calls before the load drop earlier counts,
    // and the ones after it return this load's opens.
    testsupport::FileOpens kovvi("data/bossmap/kovvi.dat");
    testsupport::FileOpens knife("data/bossmap/knife.dat");
    testsupport::FileOpens own("editmap/many.dat");
    ASSERT_TRUE(kovvi.Watching() && knife.Watching() && own.Watching());

    struct Round {
        const char* kovviData;
        std::array<int, 4> points;
    };
    // The second round writes other values into kovvi.dat, so a copy kept from the first load
    // would show up as the old points.
    for (const Round& round : {Round{"40 80 120 160", {40, 80, 120, 160}}, Round{"1 2 3 4", {1, 2, 3, 4}}}) {
        SCOPED_TRACE(round.kovviData);
        WriteTextFile("data/bossmap/kovvi.dat", round.kovviData);
        for (testsupport::FileOpens* file : {&kovvi, &knife, &own}) file->Take();
        LoadStage("editmap/many.bin");
        EXPECT_EQ(kovvi.Take(), 1);
        EXPECT_EQ(knife.Take(), 1);
        EXPECT_EQ(own.Take(), 1);

        // Every cell has the values of its file.
        std::vector<std::array<int, 4>> points;
        for (const CKovvi* boss : EnemiesOf<CKovvi>())
            points.push_back({boss->point1X, boss->point1Y, boss->point2X, boss->point2Y});
        std::vector<std::array<int, 4>> expected(16, round.points);
        // The code 54 cells sit in row 5, below the code 50 cells in row 1, so their 16 entries
        // come second.
        expected.insert(expected.end(), 16, {6, 1, 1, 6});
        EXPECT_EQ(points, expected);
        EXPECT_EQ(EnemiesOf<CIstrelKnife>().size(), 16u * 1 + 16u * 2);
    }
}

// "dat" and "b.dat" are written so that a load deriving them from the short paths "b" and "ab"
// would visibly pick them up. Neither is read, so Istrel makes no knife and Kovvi keeps point 0.
TEST_F(BossDataFiles, APathTooShortToNameItsOwnFileReadsAsMissing) {
    WriteTextFile("dat", "6 1 1");
    WriteTextFile("b.dat", "6 1 1");
    EXPECT_TRUE(LoadIstrel("b", 64).empty());
    const CKovvi& boss = LoadKovvi("ab", 54);
    EXPECT_EQ(boss.point1X, 0);
}

// The limit fills both timeLeft and timeLimit, and a nonzero limit sets hasLimit. Without a stored
// star count, the two code 100 cells are counted. The default 16 × 12 cell map gives a view of 640
// × 480 pixels.
TEST_F(Loader, CopiesTheSettingsIntoThePlayer) {
    MapBuilder().Par(45).TimeLimit(120).Background(3).Music(7)
        .Cell(Layer::Object, 1, 1, 100).Cell(Layer::Object, 2, 1, 100)
        .Write(kMap);
    LoadStage(kMap);
    const CPlayer& p = *GameWorld::player;
    EXPECT_EQ(p.timeLeft, 120);
    EXPECT_EQ(p.timeLimit, 120);
    EXPECT_EQ(p.hasLimit, 1);
    EXPECT_EQ(p.par, 45);
    EXPECT_EQ(p.background, 3);
    EXPECT_EQ(p.music, 7);
    EXPECT_EQ(p.starTotal, 2);
    EXPECT_EQ(View.MapWidthPx, 640);
    EXPECT_EQ(View.MapHeightPx, 480);

    // The stored star count is taken as it stands, and a limit of 0 means none.
    MapBuilder(20, 15).TimeLimit(0).StarCount(5).Write(kMap);
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::player->hasLimit, 0);
    EXPECT_EQ(GameWorld::player->timeLeft, 0);
    EXPECT_EQ(GameWorld::player->starTotal, 5);
    EXPECT_EQ(View.MapWidthPx, 800);
    EXPECT_EQ(View.MapHeightPx, 600);
}

// A cursor start of 2400 in either coordinate means no start, so (2400, 17) does not warp. Any
// other pair warps once to exactly that point, even when it is negative or off the map.
TEST_F(Loader, WarpsTheCursorOnlyWhenAStartIsSet) {
    struct Case {
        int x, y;
        bool warps;
    };
    for (const Case& c : {Case{2400, 2400, false}, Case{2400, 17, false}, Case{0, 0, true},
                          Case{320, 2400, true}, Case{-5, 700, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        scene.calls.clear();
        MapBuilder().Cursor(c.x, c.y).Write(kMap);
        LoadStage(kMap);
        EXPECT_EQ(CurrentStage::map->cursorX, c.x);
        EXPECT_EQ(CurrentStage::map->cursorY, c.y);
        const auto warps = scene.Calls("WarpMouse");
        if (c.warps) {
            ASSERT_EQ(warps.size(), 1u);
            EXPECT_EQ(warps[0].a, float(c.x));
            EXPECT_EQ(warps[0].b, float(c.y));
        } else {
            EXPECT_TRUE(warps.empty());
        }
    }
}

// What a load leaves when it reads no map: a reset player, no bodies, the view's map size and
// the cursor start untouched, no warp.
void ExpectEmptyStage(const RecordingServices& scene) {
    // These are the reset values: limit 300, poison 1, a view of 1280 × 960 and a cursor start of
    // 2400.
    ASSERT_TRUE(GameWorld::player);
    EXPECT_EQ(GameWorld::player->x, 0.0f);
    EXPECT_EQ(GameWorld::player->timeLimit, 300);
    EXPECT_EQ(GameWorld::player->hasLimit, 0);
    EXPECT_EQ(GameWorld::player->poison, 1);
    EXPECT_TRUE(GameWorld::objects.empty());
    EXPECT_TRUE(GameWorld::enemies.empty());
    EXPECT_EQ(View.MapWidthPx, 1280);
    EXPECT_EQ(View.MapHeightPx, 960);
    EXPECT_EQ(CurrentStage::map->cursorX, 2400);
    EXPECT_EQ(CurrentStage::map->cursorY, 2400);
    EXPECT_TRUE(scene.calls.empty());
}

TEST_F(Loader, FilesThatHoldNoWholeMapLoadAsAnEmptyStage) {
    const MapBuilder full = MapBuilder().Cursor(10, 10).TimeLimit(99)
        .Cell(Layer::Block, 0, 0, 2).Cell(Layer::Object, 2, 2, 11).Cell(Layer::Object, 5, 5, 50);
    const auto good = full.Bytes();
    // There are 12 header bytes. 192 is the default map's 16 × 12 cells, and the three layers
    // together take 12 bytes per cell.
    const std::size_t layersEnd = 12 + 12 * 192;

    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> bytes;  // nullopt: no file
    };
    // cut keeps only the first n bytes of the good map.
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + long(n)); };
    // Width and height are stored in pixels, little-endian, at bytes 4 to 7 and 8 to 11. Going
    // through uint32 stores a negative size in its two's-complement bytes.
    auto withSize = [&](std::int32_t w, std::int32_t h) {
        auto b = good;
        for (int i = 0; i < 4; ++i) {
            b[4 + std::size_t(i)] = std::uint8_t(std::uint32_t(w) >> (8 * i));
            b[8 + std::size_t(i)] = std::uint8_t(std::uint32_t(h) >> (8 * i));
        }
        return b;
    };
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", std::vector<std::uint8_t>{}},
        {"inside the header", cut(9)},
        {"inside the large layer", cut(100)},
        {"inside the object layer", cut(layersEnd - 1)},
        {"negative width", withSize(-640, 480)},
        {"negative height", withSize(640, -40)},
        {"more cells than the file holds", withSize(6400, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(kMap);
        if (c.bytes) WriteBytes(kMap, *c.bytes);
        // The view is reset so that a map size left by an earlier case cannot happen to match the
        // expected default.
        View = StageView{};
        scene.calls.clear();
        LoadStage(kMap);
        ExpectEmptyStage(scene);
    }
}

// A 100 × 100 map loads, and its corner block at column 99 and row 99 sits at 99 × 40 = 3960. Any
// size over 100, or 0 rows, loads as an empty stage.
TEST_F(Loader, MapsBeyondAHundredColumnsOrRowsAreRefused) {
    for (auto [columns, rows, loads] : {std::tuple{100, 100, true}, {101, 12, false},
                                        {16, 101, false}, {101, 0, false}}) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        MapBuilder map(columns, rows);
        // No cell is drawn when rows is 0, since rows - 1 would be -1.
        if (rows > 0) map.Cell(Layer::Block, columns - 1, rows - 1, 2);
        map.Write(kMap);
        View = StageView{};
        scene.calls.clear();
        LoadStage(kMap);
        if (loads) {
            ASSERT_EQ(GameWorld::objects.size(), 1u);
            EXPECT_EQ(GameWorld::objects[0]->x, 3960.0f);
            EXPECT_EQ(GameWorld::objects[0]->y, 3960.0f);
            EXPECT_EQ(View.MapWidthPx, 4000);
        } else {
            ExpectEmptyStage(scene);
        }
    }
}

TEST_F(Loader, AFileEndingInsideTheSettingsKeepsTheRestAtTheirDefaults) {
    const auto good = MapBuilder().Cursor(100, 50).Par(20).TimeLimit(60).Background(2).Music(4)
        .Cell(Layer::Block, 1, 1, 2).Bytes();
    // The settings start right after the layers. The first 12 bytes hold the cursor start and the
    // par.
    const std::size_t settings = 12 + 12 * 192;
    // Cut after the cursor start and the par: the limit stays 300, background and music 0.
    WriteBytes(kMap, std::vector<std::uint8_t>(good.begin(), good.begin() + long(settings + 12)));
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::objects.size(), 1u);
    EXPECT_EQ(scene.Calls("WarpMouse").size(), 1u);
    const CPlayer& p = *GameWorld::player;
    EXPECT_EQ(p.par, 20);
    EXPECT_EQ(p.timeLimit, 300);
    // hasLimit ends as 1 here while the limit keeps its default of 300.
    EXPECT_EQ(p.hasLimit, 1);
    EXPECT_EQ(p.background, 0);
    EXPECT_EQ(p.music, 0);

    // Cut right after the layers: every setting keeps its default, so no warp.
    scene.calls.clear();
    WriteBytes(kMap, std::vector<std::uint8_t>(good.begin(), good.begin() + long(settings)));
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::objects.size(), 1u);
    EXPECT_TRUE(scene.Calls("WarpMouse").empty());
    // With nothing read past the layers, the par is the default 10 and the cursor start stays
    // 2400.
    EXPECT_EQ(GameWorld::player->par, 10);
    EXPECT_EQ(CurrentStage::map->cursorX, 2400);
}

TEST_F(Loader, TheTrailerIsNotNeededToLoad) {
    // Byte 0 is the low byte of the text offset. Spoiling it and dropping the last two bytes of
    // the trailer must still leave the block loaded.
    auto bytes = MapBuilder().Cell(Layer::Block, 1, 1, 2).Text("name").Bytes();
    bytes[0] = 0xFF;  // a bad text offset
    bytes.resize(bytes.size() - 2);
    WriteBytes(kMap, bytes);
    LoadStage(kMap);
    EXPECT_EQ(GameWorld::objects.size(), 1u);
}

// What --stage accepts: a map as the editor writes it, which the loader reads whole. Another
// file (a text, a file of zeros) would play as an empty stage.
TEST(StageMapCheck, OnlyAMapAsTheEditorWritesItIsOne) {
    // IsStageMap takes the first bytes of a file. It refuses a text offset that is one higher than
    // the built map's, or zero, while a cut inside the settings still passes.
    const auto good = MapBuilder().Cell(Layer::Block, 1, 1, 2).Text("name").Bytes();
    const std::size_t settings = 12 + 12 * 192;
    auto withOffset = [&](std::uint8_t low) {
        auto b = good;
        b[0] = low;
        return b;
    };
    // A long text that merely fills a file like a map would.
    const std::string text = "root:x:0:0:root:/root:/bin/bash\n" + std::string(4000, 'x');
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool isMap;
    } cases[] = {
        {"the editor's map", good, true},
        {"the largest map held", MapBuilder(100, 100).Bytes(), true},
        {"cut inside the settings, which the loader keeps at their defaults",
         std::vector<std::uint8_t>(good.begin(), good.begin() + long(settings + 8)), true},
        {"a text offset one past its size", withOffset(std::uint8_t(good[0] + 1)), false},
        {"a text offset of zero", withOffset(0), false},
        {"zeros, which read as a map of no cells", std::vector<std::uint8_t>(64, 0), false},
        {"a text", std::vector<std::uint8_t>(text.begin(), text.end()), false},
        {"cut inside the object layer", std::vector<std::uint8_t>(good.begin(), good.begin() + long(settings - 1)),
         false},
        {"more columns than the loader holds", MapBuilder(101, 12).Bytes(), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // At most kStageMapBytes are passed, as a reader of a file's start would do.
        const std::size_t kept = std::min(c.bytes.size(), kStageMapBytes);  // what a reader passes
        EXPECT_EQ(IsStageMap(std::span(c.bytes).first(kept)), c.isMap);
    }
}

}  // namespace
}  // namespace stagetest

namespace stagetest {
namespace {

// The map and the boss file are written under mixed-case names and loaded through a lowercase
// path. Both must be found: one boss and one knife.
TEST_F(Loader, OpensMapsAndBossDataWithoutRegardToLetterCase) {
    MapBuilder().Cell(Layer::Object, 4, 4, 60).Write("Data/BossMap/Vek.BIN");
    WriteTextFile("Data/BossMap/Knife.Dat", "6 100 200");
    LoadStage("data/bossmap/vek.bin");
    EXPECT_EQ(EnemiesOf<CIstrel>().size(), 1u);
    EXPECT_EQ(EnemiesOf<CIstrelKnife>().size(), 1u);
}

}  // namespace
}  // namespace stagetest
