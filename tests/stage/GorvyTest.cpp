// Boss Gorvy: the crystals that beat kinds 130 and 132, the final battle's Gorvy that falls and
// is beaten only by lava, the rise of a beaten Gorvy and its pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/stage/BossMapBlocks.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Gorvy.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::Rows;

// Nelet penned top left; '#' blocks, '~' lava, 'G' 'H' 'F' Gorvy of kinds 130, 132 and 134,
// '1' to '4' crystals (large layer) and 'a' to 'd' Gorvy blocks of colours 0 to 3.
MapBuilder Arena(std::vector<std::string> blocks, std::vector<std::string> objects,
                 std::vector<std::string> large = {}) {
    blocks[2][1] = blocks[3][1] = blocks[4][0] = blocks[4][1] = '#';
    objects[2][0] = 'N';
    MapBuilder map(16, 12);
    map.Legend('#', 2).Legend('~', 174).Legend('a', 182).Legend('b', 183).Legend('c', 184).Legend('d', 185);
    map.Legend('N', 11).Legend('G', 130).Legend('H', 132).Legend('F', 134);
    map.Legend('1', 192).Legend('2', 193).Legend('3', 194).Legend('4', 195);
    map.Draw(Layer::Block, blocks).Draw(Layer::Object, objects);
    if (!large.empty()) map.Draw(Layer::Large, large);
    return map;
}

class Gorvy : public stagetest::PlayTest {
protected:
    CGorvy& Play(const MapBuilder& map) {
        PlayTest::Play(map, "data/bossmap/gorvy.bin");
        return stagetest::OnlyEnemyOf<CGorvy>();
    }
};

// Each of the four crystals costs kinds 130 and 132 a hit point and the fourth beats them; the
// beaten Gorvy rises 2 pixels a frame to 80 above the map. The final battle's Gorvy ignores
// crystals.
TEST_F(Gorvy, FourCrystalsBeatAllButTheFinalBattlesGorvy) {
    for (const char kind : {'G', 'H', 'F'}) {
        SCOPED_TRACE(std::string(1, kind));
        CGorvy& g = Play(Arena(Rows({{11, "################"}, {10, "....abcd"}}),
                               Rows({{8, std::string("..........") + kind}}), Rows({{2, "....1.2.3.4"}})));
        const bool hurt = kind != 'F';
        const auto crystals = stagetest::ObjectsOf<CGorvyCrystal>();
        ASSERT_EQ(crystals.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Nelet().bossKO, 0);
            crystals[std::size_t(i)]->Touch(SignalCode::TouchByNelet);
            EXPECT_EQ(g.hp, hurt ? 3 - i : 4);
        }
        EXPECT_EQ(Nelet().bossKO, hurt ? 1 : 0);
        EXPECT_EQ(g.dying, hurt ? 1 : 0);
        EXPECT_EQ(SoundCount(SoundId::Clear), hurt ? 1 : 0);
        for (CBase_Object* block : stagetest::ObjectsOfKind(ObjectKind::GorvyBlock)) EXPECT_EQ(block->state, 0);
        if (!hurt) continue;
        const float y = g.y;
        g.Update();
        EXPECT_EQ(g.y, y - 2.0f);
        for (int i = 0; i < 400; ++i) g.Update();
        EXPECT_LE(g.y, -80.0f);
        EXPECT_GT(g.y, -82.0f);
    }
}

// The final battle's Gorvy falls at 1 pixel a frame when its floor goes, with sound 23 once in
// the second frame of each fall; landing on anything but lava only stops it.
TEST_F(Gorvy, TheFinalBattlesGorvyFallsWithOneSoundPerFall) {
    CGorvy& g = Play(Arena(Rows({{4, ".....##"}, {8, ".....##"}, {11, "################"}}), Rows({{2, ".....F"}})));
    EXPECT_EQ(g.moveState, 0);
    stepper.Run(5);
    EXPECT_EQ(SoundCount(SoundId::FinalBossFalls), 0) << "standing";
    for (int fall = 1; fall <= 2; ++fall) {
        SCOPED_TRACE(fall);
        const int row = fall == 1 ? 4 : 8;
        for (CBase_Object* block : stagetest::ObjectsOfKind(ObjectKind::NormalBlockS))
            if (block->y == float(row * 40) && block->x >= 200.0f) block->state = 0;
        const float y = g.y;
        stepper.Step();
        EXPECT_EQ(g.moveState, 2);
        EXPECT_EQ(SoundCount(SoundId::FinalBossFalls), fall - 1);
        stepper.Step();
        EXPECT_EQ(SoundCount(SoundId::FinalBossFalls), fall) << "the second frame of the fall";
        EXPECT_EQ(g.y, y);
        stepper.RunUntil([&] { return g.moveState == 0; }, 400);
        EXPECT_EQ(g.y + 80.0f + 2.0f, float((fall == 1 ? 8 : 11) * 40));
        EXPECT_EQ(g.vy, 0.0f);
        EXPECT_EQ(SoundCount(SoundId::FinalBossFalls), fall);
        EXPECT_EQ(g.dying, 0);
        EXPECT_EQ(Nelet().bossKO, 0);
    }
}

// Lava beats the final battle's Gorvy once: the beaten Gorvy rising out of the lava under the
// result knocks nothing out again, so the result's count runs on.
TEST_F(Gorvy, LavaBeatsTheFinalBattlesGorvyOnce) {
    CGorvy& g = Play(Arena(Rows({{11, ".....~~~~"}}), Rows({{2, ".....F"}})));
    Nelet().walking = 0;
    stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 400);
    ASSERT_EQ(Nelet().bossKO, 1);
    EXPECT_EQ(g.dying, 1);
    EXPECT_EQ(g.hp, 0);
    EXPECT_EQ(Nelet().walking, 1);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(scene.Calls("StopSe").size(), 1u);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);

    Nelet().counter = 200;
    const float y = g.y;
    for (int i = 0; i < 300; ++i) g.Update();
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    EXPECT_EQ(Nelet().counter, 200);
    EXPECT_LT(g.y, y - 400.0f);
}

// Four pictures of 7 frames, whether or not the stage runs; the beaten cell once dying.
TEST_F(Gorvy, AnimatesAndDrawsItsCells) {
    CGorvy& g = Play(Arena(Rows({{11, "################"}}), Rows({{8, "..........G"}})));
    View.StageRunning = false;
    std::vector<float> columns;
    for (int i = 0; i < 29; ++i) {
        g.Update();
        stagetest::RecordingCanvas canvas;
        g.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        columns.push_back(canvas.quads[0].src.x);
        EXPECT_EQ(canvas.quads[0].sheet, StageSheet::Gorvy);
    }
    EXPECT_EQ(columns[5], 0.0f);
    EXPECT_EQ(columns[6], 80.0f);
    EXPECT_EQ(columns[27], 0.0f) << "after four pictures";
    g.dying = 1;
    stagetest::RecordingCanvas canvas;
    g.Draw();
    EXPECT_EQ(canvas.quads.at(0).src.x, 640.0f);
    EXPECT_EQ(canvas.quads.at(0).dst.x, g.x - View.CameraX);
}

}  // namespace
