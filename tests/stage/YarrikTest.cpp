// Boss Yarrik in whole stages run frame by frame: its cycle switching the block set of its
// phase under the tint, the fall that starts the second phase and restarts the cycle, and the
// knock-out on needles of kind 75 alone.

#include <gtest/gtest.h>

#include <string>

#include "source/stage/BossMapBlocks.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/Yarrik.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::EnemiesOf;
using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::ObjectsOf;
using stagetest::ObjectsOfKind;
using stagetest::RecordingCanvas;

// A 640 x 480 map: Nelet paces a closed box in the top left corner; Yarrik stands at column 8
// of row 5 on a ledge of click blocks in row 7; its blocks of kind 141 and 142 wait in rows 4
// and 5 on the right; `floor` is row 10 above the floor of row 11.
MapBuilder Tower(const std::string& floor = "") {
    MapBuilder map;
    map.Legend('#', 2).Legend('C', 13).Legend('a', 141).Legend('b', 142).Legend('n', 71).Legend('N', 75);
    map.Draw(Layer::Block, {"...#", "...#", "####", "", "............aa", "............bb", "", "........CC", "",
                            "", floor, "################"});
    return map.Cell(Layer::Object, 1, 0, 11).Cell(Layer::Object, 8, 5, 80);
}

class Yarrik : public stagetest::PlayTest {
protected:
    void Play(const MapBuilder& map) {
        PlayTest::Play(map, "data/bossmap/yarr.bin");
        boss = &stagetest::OnlyEnemyOf<CYarrik>();
    }

    void RemoveLedge() {
        for (CBase_Object* block : ObjectsOfKind(ObjectKind::ClickBlockS)) block->state = 0;
    }

    // The states of the blocks of one kind, all the same; -1 when they differ.
    static int Shown(int kind) {
        const auto blocks = ObjectsOfKind(kind);
        for (CBase_Object* block : blocks)
            if (block->state != blocks.front()->state) return -1;
        return blocks.front()->state;
    }

    CYarrik* boss = nullptr;
};

// Its first cycle shows the kind-141 blocks from frame 300 to 600. Losing the ground hides them
// at once and moves it to the second phase; its landing restarts the cycle, which from then on
// shows the kind-142 blocks.
TEST_F(Yarrik, ShowsTheBlocksOfItsPhaseAndAFallStartsTheSecond) {
    Play(Tower());
    stepper.Run(299);
    EXPECT_EQ(Shown(141), 0);
    stepper.Step();
    EXPECT_EQ(SoundCount(SoundId::YarrikSwitch), 1);
    EXPECT_EQ(Shown(141), 1);
    EXPECT_EQ(Shown(142), 0);
    stepper.Run(299);
    EXPECT_EQ(Shown(141), 1);
    stepper.Step();  // the 600th
    EXPECT_EQ(boss->counter, 0);
    EXPECT_EQ(Shown(141), 0);

    stepper.Run(400);  // shown again
    ASSERT_EQ(Shown(141), 1);
    RemoveLedge();
    stepper.Step();
    EXPECT_EQ(boss->moveState, 2);
    EXPECT_EQ(boss->hp, 2);
    EXPECT_EQ(Shown(141), 0) << "a fall hides the blocks";
    const int fell = stepper.RunUntil([&] { return boss->moveState == 0; }, 400);
    EXPECT_EQ(boss->y, 360.0f) << "standing on the floor";
    EXPECT_EQ(boss->counter, 0) << "the landing restarts the cycle";
    EXPECT_EQ(boss->vy, 0.0f);
    EXPECT_GT(fell, 150);

    stepper.Run(299);
    EXPECT_EQ(Shown(142), 0);
    stepper.Step();
    EXPECT_EQ(Shown(142), 1);
    EXPECT_EQ(Shown(141), 0);
    EXPECT_EQ(SoundCount(SoundId::YarrikSwitch), 3);
    EXPECT_EQ(Nelet().bossKO, 0);
}

// Landing on a needle of kind 75 beats it at once; on a needle of kind 71 it simply stands.
// Beaten, it sinks 2 pixels a frame with its two pictures.
TEST_F(Yarrik, OnlyANeedleOfKind75KnocksItOut) {
    Play(Tower("........nn"));
    RemoveLedge();
    stepper.RunUntil([&] { return boss->moveState == 0 && boss->vy == 0.0f && boss->y > 220.0f; }, 300);
    EXPECT_EQ(boss->y, 320.0f) << "standing on the needles";
    EXPECT_EQ(boss->hp, 2);
    EXPECT_EQ(Nelet().bossKO, 0);

    Play(Tower("........NN"));
    RemoveLedge();
    ASSERT_GT(stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 300), 0);
    EXPECT_EQ(boss->hp, 0);
    EXPECT_EQ(boss->dying, 1);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(scene.Calls("StopSe").size(), 1u);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    EXPECT_EQ(Nelet().moveState, 0);

    const float y = boss->y;
    for (int i = 0; i < 14; ++i) boss->Update();  // the result keeps calling it
    EXPECT_EQ(boss->y, y + 28.0f);
    EXPECT_EQ(boss->animCounter, 0) << "two pictures of 7 frames";
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
}

// Its picture by phase and cycle, and the tint only while its blocks are shown.
TEST_F(Yarrik, PicturesAndTheTintFollowTheCycle) {
    Play(Tower());
    struct Case {
        int hp, counter;
        float vy;
        int anim;
        float column;
        bool tint;
    };
    const Case cases[] = {{3, 0, 0, 0, 80, false},    {3, 279, 0, 0, 80, false}, {3, 280, 0, 0, 0, false},
                          {3, 299, 0, 0, 0, false},   {3, 300, 0, 0, 160, true}, {2, 599, 0, 0, 160, true},
                          {2, 3, 1, 0, 240, false},   {2, 3, 1, 1, 320, false},  {0, 3, 0, 1, 400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        boss->hp = c.hp;
        boss->counter = c.counter;
        boss->vy = c.vy;
        boss->animCounter = c.anim;
        RecordingCanvas canvas;
        GameWorld::DrawEnemies();
        ASSERT_EQ(canvas.quads.size(), c.tint ? 2u : 1u);
        EXPECT_EQ(canvas.quads[0].sheet, StageSheet::Yarrik);
        EXPECT_EQ(canvas.quads[0].src.x, c.column);
        EXPECT_EQ(canvas.quads[0].dst.w, 80.0f);
        if (c.tint) {
            EXPECT_EQ(canvas.quads[1].sheet, StageSheet::YarrikEffect);
            EXPECT_EQ(canvas.quads[1].colour, 0x9BFFFFFFu);
            EXPECT_EQ(canvas.quads[1].dst.w, 640.0f);
        }
    }
}

}  // namespace
