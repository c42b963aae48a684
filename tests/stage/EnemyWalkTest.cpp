// The ground walk that walkers share, on small maps: walls, ledges, falls and the speeds of
// every walking kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

constexpr int kSmallBlock = 2;
constexpr int kRedKey = 1;
constexpr int kStar = 100;

class EnemyWalk : public stagetest::StageTest {
protected:
    // Loads the map with one walker of `code` at the cell, and returns it.
    CEnemyBASE& Play(MapBuilder map, int code, int column, int row) {
        LoadStage(map.Cell(Layer::Object, column, row, code).Write("data/mainmap/walk.bin"));
        EXPECT_EQ(GameWorld::enemies.size(), 1u);
        return *GameWorld::enemies.at(0);
    }

    // One play frame of the bodies alone (Nelet stays out of it).
    static void Step() {
        for (const auto& enemy : GameWorld::enemies) enemy->Update();
        for (const auto& object : GameWorld::objects) object->Update();
    }
};

// A floor of small blocks along row 11 (its top at y 440) and what else `rows` draws above it.
MapBuilder Floor(std::vector<std::string> rows = {}) {
    rows.resize(11);
    rows.push_back("################");
    return MapBuilder().Legend('#', kSmallBlock).Draw(Layer::Block, rows);
}

struct WallCase {
    const char* name;
    int code;
    int column;
    MapBuilder map;
    int stillFrames;  // frames it keeps its x at the wall, the frame it meets it included
};

TEST_F(EnemyWalk, AtAWallOrTheMapEdgeKinds20And22PauseTenFramesWhile21And23TurnAtOnce) {
    const MapBuilder wallRight = Floor({"", "", "", "", "", "", "", "", "", "..........#", "..........#"});
    const MapBuilder wallLeft = Floor({"", "", "", "", "", "", "", "", "", "..#", "..#"});
    const WallCase cases[] = {
        {"20 at a wall ahead", 20, 4, wallRight, 11},
        {"22 at a wall ahead", 22, 4, wallRight, 11},
        {"21 at a wall ahead", 21, 4, wallRight, 1},
        {"23 at a wall ahead", 23, 4, wallRight, 1},
        {"24 (20 walking left) at a wall", 24, 8, wallLeft, 11},
        {"27 (23 walking left) at a wall", 27, 8, wallLeft, 1},
        {"20 at the right map edge", 20, 13, Floor(), 11},
        {"21 at the right map edge", 21, 13, Floor(), 1},
        {"26 (22 walking left) at the left map edge", 26, 2, Floor(), 11},
        {"25 (21 walking left) at the left map edge", 25, 2, Floor(), 1},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        CEnemyBASE& e = Play(c.map, c.code, c.column, 10);
        const float ahead = e.vx;
        float last = e.x;
        int frame = 0;
        while (frame < 400) {  // walk up to the wall
            Step();
            ++frame;
            if (e.x == last) break;
            ASSERT_EQ(e.x - last, ahead);
            last = e.x;
        }
        ASSERT_LT(frame, 400);
        int still = 1;
        for (Step(); e.x == last && still < 50; Step()) ++still;
        EXPECT_EQ(still, c.stillFrames);
        EXPECT_EQ(e.x - last, -ahead) << "it walks back at its own speed";
        EXPECT_EQ(e.vx, -ahead);
        EXPECT_EQ(e.y, 400.0f);
        EXPECT_EQ(e.moveState, 0);
    }
}

TEST_F(EnemyWalk, AtAOneCellGapKinds21And23TurnAfterOneFrameWhile20And22Fall) {
    // A platform along row 7 (top at y 280) with a gap in column 9 (x 360 to 400), or in
    // column 6 for walkers going left; the floor below.
    const MapBuilder gapRight = Floor({"", "", "", "", "", "", "", "#########.######"});
    const MapBuilder gapLeft = Floor({"", "", "", "", "", "", "", "######.#########"});
    // A star or a key on the ledge: the search for ground behind a walker stops at the ledge's
    // block, which comes before them in the object list, and is not undone by them.
    const MapBuilder starOnLedge = MapBuilder(gapRight).Cell(Layer::Object, 8, 6, kStar);
    const MapBuilder keyOnLedge = MapBuilder(gapLeft).Cell(Layer::Object, 7, 6, kRedKey);
    const struct {
        const char* name;
        int code;
        int column;
        MapBuilder map;
        bool falls;
    } cases[] = {
        {"20 falls", 20, 3, gapRight, true},   {"22 falls", 22, 3, gapRight, true},
        {"21 turns", 21, 3, gapRight, false},  {"23 turns", 23, 3, gapRight, false},
        {"24 falls going left", 24, 12, gapLeft, true},
        {"25 turns going left", 25, 12, gapLeft, false},
        {"21 turns at a ledge with a star", 21, 3, starOnLedge, false},
        {"25 turns at a ledge with a key", 25, 12, keyOnLedge, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEnemyBASE& e = Play(c.map, c.code, c.column, 6);
        const float ahead = e.vx;
        const float edgeX = ahead > 0.0f ? 358.0f : 242.0f;  // its box's far side just past the edge
        int hover = 0;  // frames at the edge before it falls or turns
        float lastY = e.y;
        for (int frame = 0; frame < (c.falls ? 600 : 300); ++frame) {
            Step();
            if (e.x == edgeX && e.y == 240.0f) ++hover;
            ASSERT_TRUE(e.y == lastY || e.y == lastY + 1.0f) << "it falls at 1 pixel a frame";
            if (!c.falls) {
                ASSERT_TRUE(ahead > 0.0f ? e.x <= edgeX : e.x >= edgeX) << "it never passes the edge";
            }
            lastY = e.y;
        }
        if (c.falls) {
            EXPECT_EQ(hover, 2) << "one frame on the edge, one in which the fall begins";
            EXPECT_EQ(e.y, 400.0f) << "it lands on the floor";
            EXPECT_EQ(e.vy, 0.0f);
            EXPECT_EQ(e.vx, ahead) << "and walks on the way it went";
        } else {
            EXPECT_EQ(hover, 1);
            EXPECT_EQ(e.y, 240.0f);
            EXPECT_EQ(e.vx, -ahead);
        }
    }
}

TEST_F(EnemyWalk, EveryWalkingKindWalksAtItsOwnSpeedAndStandersStand) {
    const struct {
        int code;
        int row;  // the row that puts its feet on the floor
        float speed;
    } cases[] = {
        {20, 10, 1.0f},  {21, 10, 1.0f},  {22, 10, 1.0f},  {23, 10, 1.0f},  {24, 10, -1.0f}, {25, 10, -1.0f},
        {26, 10, -1.0f}, {27, 10, -1.0f}, {31, 10, 0.0f},  {32, 10, -1.0f}, {33, 10, 1.0f},  {34, 10, 0.0f},
        {35, 10, -1.0f}, {36, 10, 1.0f},  {41, 9, 0.0f},   {42, 9, -0.5f},  {43, 9, 0.5f},   {44, 9, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code);
        CEnemyBASE& e = Play(Floor(), c.code, 7, c.row);
        const float startX = e.x, startY = e.y;
        for (int i = 0; i < 40; ++i) Step();
        EXPECT_EQ(e.x - startX, 40.0f * c.speed);
        EXPECT_EQ(e.y, startY);
        EXPECT_EQ(e.moveState, 0);
    }
}

}  // namespace
