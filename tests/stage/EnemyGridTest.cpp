// The extending blocks' push through the enemy grid: within a pass over the objects it must move
// every enemy exactly as a push that tests every enemy does, also an enemy that many blocks
// push in one pass, far out of the margin it was filed with.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "source/stage/ChangingBlocks.h"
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

}  // namespace
