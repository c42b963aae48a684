// Boss Brisqa: pushed by Nelet it hops, it falls between hops, it brings the bridges down
// through the axe, and it is beaten (or, kind 114, simply dies) below the map or in lava.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/stage/Brisqa.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

// Nelet is penned in the first column (a wall beside her), so she lives through every scenario
// that does not send her to Brisqa; '#' blocks, '/' the axe, '_' a bridge, '~' lava.
MapBuilder Arena(const std::vector<std::string>& blocks, const std::vector<std::string>& objects) {
    MapBuilder map(16, 12);
    map.Legend('#', 2).Legend('/', 172).Legend('_', 173).Legend('~', 174);
    map.Legend('N', 11).Legend('B', 110).Legend('V', 112).Legend('W', 114);
    map.Draw(Layer::Block, blocks).Draw(Layer::Object, objects);
    return map;
}

const std::vector<std::string> kFloor = {"", "", "", "", "", "", "", "", "", "", "", "################"};
const std::vector<std::string> kPushRow = {"", "", "", "", "", "", "", "", "", ".N...B"};

class Brisqa : public stagetest::PlayTest {
protected:
    CBrisqa& Play(const MapBuilder& map) {
        PlayTest::Play(map, "data/bossmap/tarnel.bin");
        return stagetest::OnlyEnemyOf<CBrisqa>();
    }

    // Steps until Nelet's push starts a hop; the position Brisqa had just before that frame.
    std::pair<float, float> StepToPush(CBrisqa& b) {
        float x = b.x, y = b.y;
        for (int i = 0; i < 600 && b.counter == 0; ++i) {
            x = b.x;
            y = b.y;
            stepper.Step();
        }
        EXPECT_EQ(b.counter, CBrisqa::kHopFrames - 1) << "no push";
        return {x, y};
    }
};

// A push lifts Brisqa 10 pixels and sets it down again 40 pixels further on over 20 frames;
// gravity holds it in the frame after.
TEST_F(Brisqa, APushHopsFortyPixelsOnInTwentyFrames) {
    CBrisqa& b = Play(Arena(kFloor, kPushRow));
    const auto [x0, y0] = StepToPush(b);
    EXPECT_EQ(SoundCount(SoundId::WallTurn), 1);
    EXPECT_EQ(b.direction, 6);
    float top = b.y;
    for (int i = 1; i < CBrisqa::kHopFrames; ++i) {
        stepper.Step();
        top = std::min(top, b.y);
    }
    EXPECT_EQ(b.counter, 0);
    EXPECT_EQ(b.x, x0 + 40.0f);
    EXPECT_EQ(b.y, y0);
    EXPECT_EQ(top, y0 - 10.0f);
    stepper.Step();
    EXPECT_EQ(b.y, y0);
    EXPECT_EQ(b.landed, 1);
    EXPECT_EQ(b.vy, 0.0f);
}

// Touching Brisqa while it hops only bounces Nelet back four walk speeds; the hop runs on.
TEST_F(Brisqa, APushDuringAHopOnlyBouncesNelet) {
    CBrisqa& b = Play(Arena(kFloor, kPushRow));
    StepToPush(b);
    stepper.Run(9);
    ASSERT_EQ(b.counter, 10);
    CPlayer& p = Nelet();
    p.x = p.nextX = b.x - 22.0f;  // her contact box reaches 4 pixels into Brisqa's
    p.counter = 0;
    const float before = p.x, hopX = b.x;
    stepper.Step();
    EXPECT_EQ(p.x, before - 4.0f * p.walkSpeed);
    EXPECT_EQ(p.counter, 10);
    EXPECT_EQ(b.counter, 9);
    EXPECT_EQ(b.x, hopX + 2.0f);
}

// A hop that meets a wall or the map edge takes its step back and goes straight up and down.
TEST_F(Brisqa, AHopIntoAWallOrTheMapEdgeGoesStraightUp) {
    struct Case {
        const char* name;
        float startX;
        std::vector<std::string> blocks;
    };
    const std::vector<std::string> walled = {"", "", "", "", "", "", "", "", "", ".......#", ".......#",
                                             "################"};
    const Case cases[] = {{"wall", 220.0f, walled}, {"map edge", 575.0f, kFloor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBrisqa& b = Play(Arena(c.blocks, kPushRow));
        b.x = b.nextX = c.startX;
        const auto [x0, y0] = StepToPush(b);
        float top = b.y;
        for (int i = 1; i < CBrisqa::kHopFrames; ++i) {
            EXPECT_EQ(b.x, x0);
            stepper.Step();
            top = std::min(top, b.y);
        }
        EXPECT_EQ(b.direction, CBrisqa::kHopStraight);
        EXPECT_EQ(b.x, x0);
        EXPECT_EQ(b.y, y0);
        EXPECT_EQ(top, y0 - 10.0f);
    }
}

// Landing on the axe brings every bridge down, and that frame ends there; with the bridge gone
// Brisqa falls out of the map and is beaten. The beaten Brisqa drifts right under the result.
TEST_F(Brisqa, LandingOnTheAxeDropsTheBridgeAndBrisqaOutOfTheMap) {
    const std::vector<std::string> blocks = {"", "", "", "", "", "", "...../", "", "", ".#", ".#",
                                             "#._............."};
    CBrisqa& b = Play(Arena(blocks, {"", "", "", "", ".....B", "", "", "", "", "N"}));
    CBase_Object& axe = *stagetest::ObjectsOfKind(ObjectKind::Axe).at(0);
    CBase_Object& bridge = *stagetest::ObjectsOfKind(ObjectKind::Bridge).at(0);
    stepper.Step();
    EXPECT_EQ(axe.state, 0);
    EXPECT_EQ(bridge.state, 2);
    EXPECT_EQ(b.y, 160.0f);
    EXPECT_EQ(b.moveState, 0);
    stepper.Step();
    EXPECT_EQ(b.moveState, 2) << "nothing holds it now";

    stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 300);
    EXPECT_EQ(b.hp, 0);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(SoundCount(SoundId::BrisqaBeaten), 1);
    EXPECT_EQ(SoundCount(SoundId::Death), 0);
    EXPECT_EQ(scene.Calls("StopSe").size(), 1u);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    EXPECT_EQ(Nelet().dead, 0);

    // The drift under the result: 2 pixels right a frame, bobbing, restarting after 200 frames.
    const float x = b.x;
    for (int i = 0; i < 200; ++i) b.Update();
    EXPECT_EQ(b.x, x + 400.0f);
    b.Update();
    EXPECT_EQ(b.x, x + 400.0f);
    EXPECT_EQ(b.counter, 9);
    EXPECT_EQ(b.active, 1);
}

// A hop that runs into the axe brings the bridges down and passes the axe; Brisqa, standing
// on a bridge, falls 2 pixels a frame once the part under it is gone, and is beaten.
TEST_F(Brisqa, HoppingIntoTheAxeDropsTheBridgeUnderIt) {
    const std::vector<std::string> blocks = {"", "", "", "", "", "", "", "", "", "......./", "",
                                             "#_.............."};
    CBrisqa& b = Play(Arena(blocks, kPushRow));
    CBase_Object& axe = *stagetest::ObjectsOfKind(ObjectKind::Axe).at(0);
    CBase_Object& bridge = *stagetest::ObjectsOfKind(ObjectKind::Bridge).at(0);
    const auto [x0, y0] = StepToPush(b);
    stepper.Run(CBrisqa::kHopFrames - 1);
    EXPECT_EQ(axe.state, 0);
    EXPECT_EQ(bridge.state, 2);
    EXPECT_EQ(b.x, x0 + 40.0f);
    EXPECT_EQ(b.y, y0);

    stepper.RunUntil([&] { return b.moveState == 2; }, 100);
    EXPECT_LE(bridge.x + 640.0f - 10.0f * float(bridge.GetVariant()), b.x + 6.0f) << "its part is gone";
    const float y = b.y;
    stepper.Run(3);
    EXPECT_EQ(b.y, y + 4.0f) << "no move in the first frame, then 2 pixels a frame";
    stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 100);
    EXPECT_EQ(b.hp, 0);
}

// Below the map kinds 110 and 112 are beaten; lava does not hold them. Kind 114 dies there or in
// lava, with the death sound alone, sinks for 30 frames and is gone while the stage goes on.
TEST_F(Brisqa, EachKindBelowTheMapAndInLava) {
    struct Case {
        char kind;
        bool lava;
        bool beaten;
    };
    const Case cases[] = {{'B', false, true}, {'V', false, true}, {'W', false, false},
                          {'B', true, true},  {'V', true, true},  {'W', true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + (c.lava ? " over lava" : " over a hole"));
        std::vector<std::string> blocks = {"", "", "", "", "", "", "", "", "", ".#", ".#", "#....~~........."};
        if (!c.lava) blocks[11] = "#...............";
        std::vector<std::string> objects = {"", "", "", "", "", "", "", "", "", "N"};
        objects[4] = std::string(5, '.') + c.kind;
        CBrisqa& b = Play(Arena(blocks, objects));
        const int ended = stepper.RunUntil([&] { return b.hp == 0; }, 300);
        ASSERT_LT(ended, 300);
        EXPECT_EQ(Nelet().bossKO, c.beaten ? 1 : 0);
        EXPECT_EQ(SoundCount(SoundId::Clear), c.beaten ? 1 : 0);
        EXPECT_EQ(SoundCount(SoundId::BrisqaBeaten), c.beaten ? 1 : 0);
        EXPECT_EQ(SoundCount(SoundId::Death), c.beaten ? 0 : 1);
        EXPECT_EQ(scene.Calls("ComputeBossScore").size(), c.beaten ? 1u : 0u);
        if (c.beaten) {
            EXPECT_GT(b.y + 78.0f, 480.0f);
            continue;
        }
        if (c.lava) {
            EXPECT_EQ(b.y + 78.0f + 2.0f, 440.0f) << "dies as its feet reach the lava";
        }
        const float y = b.y;
        stepper.Run(29);
        EXPECT_EQ(b.active, 1);
        EXPECT_EQ(b.y, y + 58.0f);
        stepper.Step();
        EXPECT_EQ(b.active, 0);
        EXPECT_EQ(Nelet().dead, 0);
        EXPECT_EQ(Nelet().bossKO, 0);
    }
}

// In play Brisqa shows its standing cell, beaten its other one, 8 pixels left of its box.
TEST_F(Brisqa, DrawsItsCellByHitPoints) {
    CBrisqa& b = Play(Arena(kFloor, kPushRow));
    View.CameraX = 10.0f;
    View.CameraY = 20.0f;
    for (const int hp : {3, 0}) {
        b.hp = hp;
        stagetest::RecordingCanvas canvas;
        b.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        const auto& q = canvas.quads[0];
        EXPECT_EQ(q.sheet, StageSheet::Brisqa);
        EXPECT_EQ(q.src.x, hp != 0 ? 0.0f : 160.0f);
        EXPECT_EQ(q.src.w, 80.0f);
        EXPECT_EQ(q.dst.x, b.x - 18.0f);
        EXPECT_EQ(q.dst.y, b.y - 20.0f);
    }
}

}  // namespace
