// The extending blocks' push through the enemy grid: within a pass over the objects it must move
// every enemy exactly as a push that tests every enemy does, also an enemy that many blocks
// push in one pass, far out of the margin it was filed with; and the enemies pushed out of their
// margins, by several blocks in any order, are each handed to a query once, in list order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "source/stage/ChangingBlocks.h"
#include "source/stage/Collision.h"
#include "source/stage/EnemyGrid.h"
#include "source/stage/GameWorld.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

struct EnemyState {
    float x, y, vy;
    int active;
    bool operator==(const EnemyState&) const = default;
    friend void PrintTo(const EnemyState& e, std::ostream* out) {
        *out << "(" << e.x << ", " << e.y << ") vy " << e.vy << " active " << e.active;
    }
};

class EnemyGridTest : public stagetest::StageTest {
protected:
    // A floor whose every other cell is an extending block of one of the four heights, walkers
    // on both rows above it, and a stack of 40 more blocks made up in one cell, each 3 pixels
    // taller than the last and risen into the walker above them: they lift it by some 100
    // pixels in one pass, out of the cells it was filed in, up to one more block beside their
    // top, which no enemy meets where the pass began.
    void Load() {
        MapBuilder map(24, 12);
        for (int column = 0; column < 24; ++column) {
            map.Cell(Layer::Block, column, 11, column % 2 == 0 ? 41 + column / 2 % 4 : 2);
            if (column % 3 != 0) map.Cell(Layer::Object, column, 10 - column % 2, column % 4 == 1 ? 21 : 20);
        }
        LoadStage(map.Write("data/mainmap/push.bin"));
        for (int i = 0; i < 40; ++i) {
            CNobiruBlock& block = GameWorld::Add(std::make_unique<CNobiruBlock>());
            block.Init(3, 640.0, 400.0);
            block.wait = 0;
            block.height = 20 + 3 * i;
            block.y -= float(block.height);
        }
        CNobiruBlock& above = GameWorld::Add(std::make_unique<CNobiruBlock>());
        above.Init(3, 660.0, 280.0);
        above.wait = 0;
    }

    // Walkers on every third cell of a floor, and under three of them, listed right to left, a
    // stack like Load's: each pass lifts the right walker out of its margin before walkers listed
    // earlier than it.
    void LoadStacks() {
        MapBuilder map(24, 12);
        for (int column = 0; column < 24; ++column) map.Cell(Layer::Block, column, 11, 2);
        for (int column = 2; column < 24; column += 3) map.Cell(Layer::Object, column, 10, 20);
        LoadStage(map.Write("data/mainmap/stacks.bin"));
        for (const double x : {800.0, 440.0, 200.0}) {
            for (int i = 0; i < 40; ++i) {
                CNobiruBlock& block = GameWorld::Add(std::make_unique<CNobiruBlock>());
                block.Init(3, x, 400.0);
                block.wait = 0;
                block.height = 20 + 3 * i;
                block.y -= float(block.height);
            }
        }
    }

    // The enemies at the start and after each of `frames` frames, the objects' updates in a
    // pass or not.
    static std::vector<std::vector<EnemyState>> Run(int frames, bool inPass) {
        std::vector<std::vector<EnemyState>> states;
        const auto record = [&] {
            std::vector<EnemyState>& now = states.emplace_back();
            for (const auto& e : GameWorld::enemies) now.push_back({e->x, e->y, e->vy, e->active});
        };
        record();
        for (int frame = 0; frame < frames; ++frame) {
            for (const auto& enemy : GameWorld::enemies) enemy->Update();
            if (inPass) {
                const EnemyGrid::Pass pass;
                for (const auto& object : GameWorld::objects) object->Update();
            } else {
                for (const auto& object : GameWorld::objects) object->Update();
            }
            record();
        }
        return states;
    }
};

TEST_F(EnemyGridTest, PushesInAPassMoveTheEnemiesAsPushesOfEveryEnemyDo) {
    constexpr int kFrames = 600;
    Load();
    const auto everyEnemy = Run(kFrames, false);
    Load();
    const auto inPass = Run(kFrames, true);
    ASSERT_EQ(everyEnemy.size(), inPass.size());
    float steepestRise = 0.0f;  // the most an enemy rose in one frame
    for (std::size_t frame = 1; frame < inPass.size(); ++frame) {
        ASSERT_EQ(everyEnemy[frame].size(), inPass[frame].size());
        for (std::size_t i = 0; i < inPass[frame].size(); ++i) {
            const EnemyState& want = everyEnemy[frame][i];
            ASSERT_EQ(inPass[frame][i], want) << "frame " << frame << ", enemy " << i;
            steepestRise = std::max(steepestRise, everyEnemy[frame - 1][i].y - want.y);
        }
    }
    EXPECT_GT(steepestRise, 80.0f) << "the stacked blocks lift their walker past a cell";
}

// The enemies a query hands to its visit, by index, in the order visited.
std::vector<std::size_t> Visits(const HitRect& area) {
    std::vector<std::size_t> visited;
    EnemyGrid::VisitEnemiesNear(area, [&](CEnemyBASE& enemy) {
        for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i)
            if (GameWorld::enemies[i].get() == &enemy) visited.push_back(i);
    });
    return visited;
}

bool StrictlyIncreasing(const std::vector<std::size_t>& indices) {
    return std::adjacent_find(indices.begin(), indices.end(), std::greater_equal<>()) == indices.end();
}

// After every push of every pass: a query where no enemy was filed hands over the enemies pushed
// out of their margins, each once, in list order, and none that the pass has not moved, however
// often they are pushed again; a query over everything hands over every enemy once; one at a
// pushed enemy's box hands over that enemy. The pushes move the enemies as pushes of every enemy
// do.
TEST_F(EnemyGridTest, EnemiesPushedOutOfTheirMarginsByManyBlocksAreHandedOverOnceInListOrder) {
    constexpr int kFrames = 200;
    LoadStacks();
    const auto everyEnemy = Run(kFrames, false);
    LoadStacks();
    const std::size_t count = GameWorld::enemies.size();
    std::vector<std::size_t> all(count);
    for (std::size_t i = 0; i < count; ++i) all[i] = i;
    const HitRect nowhere{-100000, -100000, -99990, -99990}, everywhere{-100000, -100000, 100000, 100000};
    std::size_t mostPushedOut = 0;
    bool joinedOutOfListOrder = false;  // an enemy pushed out after one listed later than it
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (const auto& enemy : GameWorld::enemies) enemy->Update();
        std::vector<EnemyState> start;
        for (const auto& e : GameWorld::enemies) start.push_back({e->x, e->y, e->vy, e->active});
        const EnemyGrid::Pass pass;
        std::vector<std::size_t> pushedOut;  // in the order they were first handed over
        std::set<std::size_t> moved;          // the enemies this pass has moved
        for (std::size_t o = 0; o < GameWorld::objects.size(); ++o) {
            GameWorld::objects[o]->Update();
            const std::vector<std::size_t> loose = Visits(nowhere);
            ASSERT_TRUE(StrictlyIncreasing(loose)) << "after object " << o << ": " << testing::PrintToString(loose);
            for (std::size_t i = 0; i < count; ++i) {
                const CEnemyBASE& e = *GameWorld::enemies[i];
                if (e.x != start[i].x || e.y != start[i].y) moved.insert(i);
            }
            for (const std::size_t i : loose)
                ASSERT_TRUE(moved.contains(i)) << "enemy " << i << " handed over as pushed out, yet never moved";
            for (const std::size_t i : loose)
                if (std::find(pushedOut.begin(), pushedOut.end(), i) == pushedOut.end()) {
                    joinedOutOfListOrder = joinedOutOfListOrder || (!pushedOut.empty() && i < pushedOut.back());
                    pushedOut.push_back(i);
                }
            mostPushedOut = std::max(mostPushedOut, loose.size());
            ASSERT_EQ(Visits(everywhere), all) << "after object " << o;
            for (const std::size_t i : moved) {
                const HitRect box = HitResult::EnemyPushBox(*GameWorld::enemies[i]);
                const std::vector<std::size_t> near = Visits(Hull(box, box));
                ASSERT_TRUE(StrictlyIncreasing(near)) << "after object " << o << ": " << testing::PrintToString(near);
                ASSERT_TRUE(std::binary_search(near.begin(), near.end(), i))
                    << "enemy " << i << " missed at its box after object " << o;
            }
        }
        std::vector<EnemyState> now;
        for (const auto& e : GameWorld::enemies) now.push_back({e->x, e->y, e->vy, e->active});
        ASSERT_EQ(now, everyEnemy[std::size_t(frame) + 1]);
    }
    EXPECT_GE(mostPushedOut, 3u) << "each stack pushes its walker out of its margin in one pass";
    EXPECT_TRUE(joinedOutOfListOrder) << "the stacks push their walkers out against the list's order";
}

}  // namespace
