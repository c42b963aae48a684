// The enemies' broad phase over the map objects: the objects it hands an enemy's test must
// hold every object that the test acts on, in list order, on a varied map whose objects move,
// grow and span several cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"
#include "source/stage/ObjectGrid.h"
#include "source/stage/PlainBlocks.h"
#include "source/stage/StageConstants.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"

namespace {

namespace K = ObjectKind;
using stagetest::Layer;
using stagetest::MapBuilder;

// What an enemy's object test may change on the enemy.
struct EnemyFields {
    float x, y, nextX, nextY, vx, vy;
    int dying, counter, moveState;
    std::uint8_t moved, spring;

    explicit EnemyFields(const CEnemyBASE& e)
        : x(e.x), y(e.y), nextX(e.nextX), nextY(e.nextY), vx(e.vx), vy(e.vy), dying(e.dying), counter(e.counter),
          moveState(e.moveState), moved(e.moved), spring(e.spring) {}

    void RestoreTo(CEnemyBASE& e) const {
        e.x = x, e.y = y, e.nextX = nextX, e.nextY = nextY, e.vx = vx, e.vy = vy;
        e.dying = dying, e.counter = counter, e.moveState = moveState, e.moved = moved, e.spring = spring;
    }
    bool operator==(const EnemyFields&) const = default;
};

// The objects, by index, whose test with `enemy` reports something or moves the enemy, found by
// testing every live object; the enemy is put back after each test.
std::vector<std::uint32_t> ActedOnByFullScan(CEnemyBASE& enemy) {
    std::vector<std::uint32_t> acted;
    for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) {
        CBase_Object& object = *GameWorld::objects[i];
        if (object.state <= 0) continue;
        const EnemyFields before(enemy);
        HitResult::CollideEnemyObject(enemy, object);
        const bool reported =
            HitResult::side != 0 || HitResult::landed != 0 || HitResult::edge != 0 || HitResult::behind != 0;
        if (reported || !(EnemyFields(enemy) == before)) acted.push_back(std::uint32_t(i));
        before.RestoreTo(enemy);
    }
    HitResult::Clear();
    return acted;
}

// A 30 x 30 map drawn at random from a fixed seed: small and big blocks of every kind that
// enemies stand on, elevators, extending blocks, needles, springs, switches, the bridge and its
// axe, lava, rising creatures, with walkers, mushrooms, Sorvins and fairies among them.
MapBuilder RandomMap(unsigned seed) {
    constexpr int kSide = 30;
    std::mt19937 random(seed);
    const auto pick = [&](const std::vector<int>& from) { return from[random() % from.size()]; };
    const std::vector<int> blocks = {2, 2, 2, 2, 13, 14, 32, 41, 42, 43, 51, 51, 71, 74, 75, 77,
                                     82, 92, 102, 112, 122, 131, 161, 171, 172, 173, 174};
    const std::vector<int> large = {1, 11, 12, 31, 61, 81, 91, 101, 163, 164};
    const std::vector<int> bodies = {20, 21, 22, 23, 24, 25, 26, 27, 31, 34, 41, 42, 71, 72, 73, 74};
    MapBuilder map(kSide, kSide);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const unsigned roll = random() % 100;
            if (row % 5 == 4 && roll < 70) map.Cell(Layer::Block, column, row, 2);  // broken floors
            else if (roll < 12) map.Cell(Layer::Block, column, row, pick(blocks));
            else if (roll < 15 && column % 2 == 0 && row % 2 == 0) map.Cell(Layer::Large, column, row, pick(large));
            else if (roll < 30) map.Cell(Layer::Object, column, row, pick(bodies));
        }
    }
    return map.Cell(Layer::Object, 1, 1, 11).TimeLimit(0);
}

class ObjectGridTest : public stagetest::StageTest {};

TEST_F(ObjectGridTest, CandidatesHoldEveryObjectAnEnemyTestActsOnAsTheWorldMoves) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LoadStage(RandomMap(seed).Write("data/mainmap/grid.bin"));
        ASSERT_GT(GameWorld::enemies.size(), 50u);
        // Blocks that span many cells: the bridge reaches 640 pixels, and two made-up blocks
        // more yet.
        for (const auto [x, y, width, height] : {std::array{300, 330, 400, 120}, std::array{700, 100, 120, 520}}) {
            CNormalBlock_S& block = GameWorld::Add(std::make_unique<CNormalBlock_S>());
            block.Init(0, x, y);
            block.width = width;
            block.height = height;
        }
        for (int frame = 0; frame < 150; ++frame) {
            for (const auto& enemy : GameWorld::enemies) {
                CEnemyBASE& e = *enemy;
                std::vector<std::uint32_t> candidates;
                ObjectGrid::Candidates(HitResult::EnemyObjectReach(e), 0, candidates);
                for (std::size_t k = 1; k < candidates.size(); ++k) ASSERT_LT(candidates[k - 1], candidates[k]);
                for (std::uint32_t acted : ActedOnByFullScan(e)) {
                    ASSERT_TRUE(std::binary_search(candidates.begin(), candidates.end(), acted))
                        << "frame " << frame << ": enemy of kind " << e.kind << " at (" << e.nextX << ", "
                        << e.nextY << ") acts on object " << acted << " of kind " << GameWorld::objects[acted]->kind
                        << " at (" << GameWorld::objects[acted]->x << ", " << GameWorld::objects[acted]->y
                        << ")";
                }
            }
            for (const auto& enemy : GameWorld::enemies) enemy->Update();
            for (const auto& object : GameWorld::objects) {
                object->Update();
                // Creatures start to rise and bridges to collapse, as a beaten boss and a hit axe
                // make them.
                if (object->kind == K::Creature && frame == 20) object->Signal(0);
                if (object->kind == K::Bridge && object->state == 1 && frame == 40) object->state = 2;
            }
        }
    }
}

// An enemy moved by one of its tests (an elevator catch, a spring) is tested against the rest
// of the list where it now stands, never where it stood.
TEST_F(ObjectGridTest, AWalkFollowsTheEnemyWhenATestMovesIt) {
    MapBuilder map(30, 12);
    for (int column = 0; column < 30; ++column) map.Cell(Layer::Block, column, 11, 2);
    LoadStage(map.Cell(Layer::Object, 2, 10, 20).Write("data/mainmap/grid.bin"));
    ASSERT_EQ(GameWorld::enemies.size(), 1u);
    CEnemyBASE& walker = *GameWorld::enemies[0];
    std::vector<float> visited;
    ObjectGrid::VisitObjectsInReach(walker, [&](CBase_Object& object) {
        visited.push_back(object.x);
        if (visited.size() == 1) walker.x = walker.nextX = 800.0f;  // carried 20 cells to the right
        return true;
    });
    // The floor under its start (columns 2 and 3), then only the floor under x 800 to 840 from
    // there on in list order.
    ASSERT_GE(visited.size(), 2u);
    EXPECT_LE(visited[0], 80.0f);
    for (std::size_t i = 1; i < visited.size(); ++i) {
        EXPECT_GT(visited[i], visited[i - 1]);
        EXPECT_GE(visited[i], 760.0f);
        EXPECT_LE(visited[i], 840.0f);
    }
}

// The objects that move in play are filed by every box their motion can take, and by no more:
// an enemy far from them is handed none of them, while one anywhere on their way is handed each,
// before and after they move.
TEST_F(ObjectGridTest, MovingObjectsAreHandedToTheEnemiesOnTheirWayAlone) {
    MapBuilder map(40, 12);
    for (int column = 0; column < 40; ++column) map.Cell(Layer::Block, column, 11, 2);
    map.Cell(Layer::Block, 10, 10, 44)   // an extending block of 160 pixels: x 400, y 440 up to 280
        .Cell(Layer::Large, 20, 4, 163)  // a creature at (800, 160), rising to y -80
        .Cell(Layer::Block, 2, 8, 173);  // a bridge at (80, 320), 640 pixels long
    LoadStage(map.Cell(Layer::Object, 30, 10, 20).Write("data/mainmap/grid.bin"));
    const auto indexOf = [](int kind) {
        for (std::size_t i = 0; i < GameWorld::objects.size(); ++i)
            if (GameWorld::objects[i]->kind == kind) return std::uint32_t(i);
        ADD_FAILURE() << "no object of kind " << kind;
        return std::uint32_t(0);
    };
    const std::uint32_t block = indexOf(K::ExtendingBlock), creature = indexOf(K::Creature),
                        bridge = indexOf(K::Bridge);
    const struct {
        const char* name;
        HitRect reach;
        std::vector<std::uint32_t> moving;  // the moving objects it must be handed
    } cases[] = {
        {"far from them all", {1400, 100, 1410, 110}, {}},
        {"where the extending block rises to", {405, 281, 415, 290}, {block}},
        {"well above the extending block's full rise", {405, 100, 415, 110}, {}},
        {"where the creature rises to", {820, -75, 830, -70}, {creature}},
        {"the bridge's far end", {700, 330, 710, 340}, {bridge}},
        {"well past the bridge's end", {810, 330, 820, 340}, {}},
    };
    const auto check = [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<std::uint32_t> candidates;
            ObjectGrid::Candidates(c.reach, 0, candidates);
            std::vector<std::uint32_t> moving;
            for (std::uint32_t index : candidates)
                if (index == block || index == creature || index == bridge) moving.push_back(index);
            EXPECT_EQ(moving, c.moving);
        }
    };
    check();
    GameWorld::objects[creature]->Signal(0);
    GameWorld::objects[bridge]->state = 2;
    for (int frame = 0; frame < 150; ++frame)
        for (const auto& object : GameWorld::objects) object->Update();
    ASSERT_EQ(GameWorld::objects[creature]->y, -80.0f);
    ASSERT_GT(GameWorld::objects[block]->height, 0);
    check();
}

}  // namespace
