// The boss-map blocks in whole stages run frame by frame: crystals and their coloured blocks,
// the creature's rise, Fennil's switches, and what each of them draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/stage/BossMapBlocks.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/ProbeBodies.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::ObjectsOf;
using stagetest::ProbeEnemy;
using stagetest::RecordingCanvas;

constexpr char kFloor[] = "################";

// A 640 x 480 map: Nelet starts at column 1 of row 9 facing right, on a floor of small blocks
// in row 11 (top y = 440); `floor` replaces that row.
MapBuilder Room(const std::string& floor = kFloor) {
    MapBuilder map;
    map.Legend('#', 2).Legend('F', 221).Legend('G', 222);
    map.Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", floor});
    map.Cell(Layer::Object, 1, 9, 11);
    return map;
}

class BossMapBlocks : public stagetest::PlayTest {
protected:
    void Play(const MapBuilder& map) { PlayTest::Play(map, "data/bossmap/test.bin"); }

    // A boss stand-in far from Nelet's way: it has no behaviour of its own.
    ProbeEnemy& Boss(int kind, int hp) {
        auto& boss = GameWorld::Add(std::make_unique<ProbeEnemy>(kind, 560.0f, 0.0f, 65, 80));
        boss.hp = hp;
        return boss;
    }
};

// Two crystals of one colour: the first removes every block of that colour and hurts the boss;
// the second, with nothing left to remove, hurts it again. Blocks of another colour stay.
TEST_F(BossMapBlocks, EachCrystalHurtsTheBossOnceAndClearsItsColour) {
    Play(Room()
             .Cell(Layer::Large, 4, 9, 193)
             .Cell(Layer::Large, 9, 9, 193)
             .Cell(Layer::Block, 2, 3, 183)
             .Cell(Layer::Block, 3, 3, 183)
             .Cell(Layer::Block, 4, 3, 184));
    ProbeEnemy& gorvy = Boss(ObjectKind::Gorvy, 4);
    ProbeEnemy& finalForm = Boss(ObjectKind::GorvyFinal, 4);
    const auto crystals = ObjectsOf<CGorvyCrystal>();
    const auto blocks = ObjectsOf<CGorvyBlock>();
    ASSERT_EQ(crystals.size(), 2u);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(crystals[0]->GetVariant(), 1);

    ASSERT_GT(stepper.RunUntil([&] { return crystals[0]->state == 0; }, 200), 0);
    EXPECT_EQ(blocks[0]->state, 0);
    EXPECT_EQ(blocks[1]->state, 0);
    EXPECT_EQ(blocks[2]->state, 1);
    EXPECT_EQ(gorvy.hp, 3);
    EXPECT_EQ(crystals[1]->state, 1);
    EXPECT_EQ(SoundCount(SoundId::CrystalTouched), 1);

    ASSERT_GT(stepper.RunUntil([&] { return crystals[1]->state == 0; }, 300), 0);
    EXPECT_EQ(gorvy.hp, 2);
    EXPECT_EQ(blocks[2]->state, 1);
    EXPECT_EQ(finalForm.hp, 4) << "the final form is not hurt by crystals";
    EXPECT_EQ(SoundCount(SoundId::CrystalTouched), 2);
    EXPECT_EQ(Nelet().bossKO, 0);
    EXPECT_EQ(gorvy.dying, 0);
}

// The last hit point goes with a crystal: the knock-out comes in that frame and the crystal is
// gone all the same.
TEST_F(BossMapBlocks, TheLastHitPointKnocksTheBossOutAndTheCrystalStillGoes) {
    Play(Room().Cell(Layer::Large, 4, 9, 192).Cell(Layer::Block, 2, 3, 182));
    ProbeEnemy& gorvy = Boss(ObjectKind::GorvyVariant, 1);
    gorvy.counter = 33;
    CGorvyCrystal& crystal = *ObjectsOf<CGorvyCrystal>()[0];

    ASSERT_GT(stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 200), 0);
    EXPECT_EQ(crystal.state, 0);
    EXPECT_EQ(ObjectsOf<CGorvyBlock>()[0]->state, 0);
    EXPECT_EQ(gorvy.hp, 0);
    EXPECT_EQ(gorvy.dying, 1);
    EXPECT_EQ(gorvy.counter, 0);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(CallCount("StopSe", SoundId::Music), 1);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    EXPECT_EQ(Nelet().counter, 0);
    EXPECT_EQ(Nelet().moveState, 0);
}

// A boss already knocked out takes no more hurt: a crystal touched after the last hit point
// neither knocks it out again nor scores the fight a second time.
TEST_F(BossMapBlocks, ACrystalAfterTheKnockOutLeavesTheBossAsItIs) {
    Play(Room().Cell(Layer::Large, 4, 9, 192).Cell(Layer::Large, 12, 9, 193).Cell(Layer::Block, 2, 3, 182));
    ProbeEnemy& gorvy = Boss(ObjectKind::GorvyVariant, 1);
    ASSERT_EQ(ObjectsOf<CGorvyCrystal>().size(), 2u);
    CGorvyCrystal& late = *ObjectsOf<CGorvyCrystal>()[1];
    ASSERT_GT(stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 200), 0);
    for (int i = 0; i < 5; ++i) stepper.Step();
    const int counter = gorvy.counter;

    late.Touch(SignalCode::TouchByNelet);
    EXPECT_EQ(late.state, 0);
    EXPECT_EQ(gorvy.hp, 0);
    EXPECT_EQ(gorvy.dying, 1);
    EXPECT_EQ(gorvy.counter, counter);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
}

// A crystal shows three pictures of 6 frames each, in its colour's row.
TEST_F(BossMapBlocks, ACrystalCyclesItsThreePictures) {
    const struct {
        float left, top;
    } firstPicture[] = {{0, 320}, {240, 320}, {240, 400}, {0, 400}};
    for (int frames : {0, 6, 12, 17, 18}) {
        SCOPED_TRACE(frames);
        Play(Room().Cell(Layer::Large, 2, 2, 192).Cell(Layer::Large, 6, 2, 193).Cell(Layer::Large, 10, 2, 194)
                 .Cell(Layer::Large, 2, 5, 195));
        for (int i = 0; i < frames; ++i)
            for (CGorvyCrystal* c : ObjectsOf<CGorvyCrystal>()) c->Update();
        const float step = float(frames / 6 % 3) * 80.0f;
        RecordingCanvas canvas;
        for (CGorvyCrystal* c : ObjectsOf<CGorvyCrystal>()) c->Draw();
        ASSERT_EQ(canvas.quads.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(canvas.quads[i].sheet, StageSheet::ChipsLarge);
            EXPECT_EQ(canvas.quads[i].src.x, firstPicture[i].left + step);
            EXPECT_EQ(canvas.quads[i].src.y, firstPicture[i].top);
            EXPECT_EQ(canvas.quads[i].src.w, 80.0f);
        }
    }
}

// Sent any code, the creature rises 2 pixels a frame and stops once it is 80 pixels above the
// map: from y = 360 that is 220 moves.
TEST_F(BossMapBlocks, TheCreatureRisesUntilItIsAboveTheMap) {
    Play(Room().Cell(Layer::Large, 12, 9, 163));
    CMoshu_M& creature = *ObjectsOf<CMoshu_M>()[0];
    EXPECT_EQ(creature.facing, 6);
    stepper.Run(10);
    EXPECT_EQ(creature.y, 360.0f) << "a resting creature stays";

    creature.Signal(7);
    EXPECT_EQ(creature.state, 2);
    int moves = 0;
    for (float last = creature.y; moves < 400; ++moves) {
        creature.Update();
        if (creature.y == last) break;
        last = creature.y;
    }
    EXPECT_EQ(moves, 220);
    EXPECT_EQ(creature.y, -80.0f);
    EXPECT_EQ(creature.state, 2);
}

// Each switch acts once, in the frame Nelet walks onto it, on every active boss Fennil: variant
// 0 turns her (a direction other than 4 or 6 becomes 4), variant 1 sets her order to rise.
TEST_F(BossMapBlocks, AFennilSwitchActsOnceOnEveryActiveFennil) {
    struct Case {
        char cell;
        int direction;
        int wantDirection;
        int wantBlocked;
    };
    for (const Case c : {Case{'F', 4, 6, 0}, Case{'F', 6, 4, 0}, Case{'F', 5, 4, 0}, Case{'G', 4, 4, 1}}) {
        SCOPED_TRACE(std::string(1, c.cell) + " " + std::to_string(c.direction));
        Play(Room(std::string("####") + c.cell + "###########"));
        ProbeEnemy& fennil = Boss(ObjectKind::Fennil, 5);
        fennil.direction = c.direction;
        ProbeEnemy& asleep = Boss(ObjectKind::FennilVariant, 5);
        asleep.active = 0;
        asleep.direction = 4;
        CFennilSwitch& sw = *ObjectsOf<CFennilSwitch>()[0];

        ASSERT_GT(stepper.RunUntil([&] { return sw.used != 0; }, 200), 0);
        EXPECT_EQ(sw.used, 2) << "touched and spent in one frame";
        EXPECT_EQ(sw.GetVariant(), 2);
        EXPECT_EQ(fennil.direction, c.wantDirection);
        EXPECT_EQ(fennil.blocked, c.wantBlocked);
        EXPECT_EQ(asleep.direction, 4);
        EXPECT_EQ(asleep.blocked, 0);
        EXPECT_EQ(SoundCount(SoundId::KovviThrows), 1);

        stepper.Run(60);
        EXPECT_EQ(fennil.direction, c.wantDirection) << "a spent switch does nothing more";
        EXPECT_EQ(SoundCount(SoundId::KovviThrows), 1);
    }
}

// The chips of every block by its state; absent or hidden blocks draw nothing.
TEST_F(BossMapBlocks, EachBlockDrawsItsChip) {
    Play(MapBuilder()
             .Cell(Layer::Block, 0, 0, 141)
             .Cell(Layer::Block, 1, 0, 142)
             .Cell(Layer::Block, 2, 0, 161)
             .Cell(Layer::Block, 3, 0, 182)
             .Cell(Layer::Block, 4, 0, 185)
             .Cell(Layer::Block, 5, 0, 221)
             .Cell(Layer::Block, 6, 0, 222)
             .Cell(Layer::Large, 8, 0, 163)
             .Cell(Layer::Large, 10, 0, 164));
    struct Chip {
        StageSheet sheet;
        float left, top, size;
    };
    const auto drawn = [&] {
        RecordingCanvas canvas;
        GameWorld::DrawMapObjects();
        return canvas.quads;
    };

    auto quads = drawn();
    // The large layer's bodies come first in the list.
    const Chip shown[] = {{StageSheet::ChipsLarge, 320, 160, 80}, {StageSheet::ChipsLarge, 400, 160, 80},
                          {StageSheet::ChipsSmall, 120, 0, 40},   {StageSheet::ChipsSmall, 0, 360, 40},
                          {StageSheet::ChipsSmall, 120, 360, 40}, {StageSheet::ChipsSmall, 320, 320, 40},
                          {StageSheet::ChipsSmall, 320, 360, 40}};
    ASSERT_EQ(quads.size(), std::size(shown)) << "Yarrik's blocks start hidden";
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quads[i].sheet, shown[i].sheet);
        EXPECT_EQ(quads[i].src.x, shown[i].left);
        EXPECT_EQ(quads[i].src.y, shown[i].top);
        EXPECT_EQ(quads[i].src.w, shown[i].size);
        EXPECT_EQ(quads[i].dst.w, shown[i].size);
    }

    for (CYarrikBlock* block : ObjectsOf<CYarrikBlock>()) block->state = 1;
    for (CFennilSwitch* sw : ObjectsOf<CFennilSwitch>()) sw->used = 2;
    ObjectsOf<CSkivBlock>()[0]->state = 0;
    ObjectsOf<CGorvyBlock>()[0]->state = 0;
    quads = drawn();
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_EQ(quads[2].src.x, 280.0f);
    EXPECT_EQ(quads[3].src.x, 320.0f);
    EXPECT_EQ(quads[3].src.y, 0.0f);
    for (std::size_t i : {5u, 6u}) {
        EXPECT_EQ(quads[i].src.x, 200.0f) << "a spent switch";
        EXPECT_EQ(quads[i].src.y, 0.0f);
    }
}

}  // namespace
