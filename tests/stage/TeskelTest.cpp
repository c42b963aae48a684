// Boss Teskel: its run and stand cycle, the turn at walls, Skiv blocks, ledges, the deadly
// touch and the knock-out by the creature.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "source/stage/BossMapBlocks.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/Teskel.h"
#include "source/stage/View.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/RecordingCanvas.h"
#include "tests/stage/support/StageFixture.h"
#include "tests/stage/support/StageStepper.h"

namespace {

using stagetest::Layer;
using stagetest::MapBuilder;
using stagetest::Rows;

// Sets one cell of the art, widening a short row with empty cells first.
void Put(std::vector<std::string>& art, std::size_t column, std::size_t row, char cell) {
    std::string& line = art.at(row);
    if (line.size() <= column) line.resize(column + 1, '.');
    line[column] = cell;
}

// Nelet is penned top left (a wall beside her) unless the art places her elsewhere; '#' blocks,
// 's' Skiv blocks, 'E' elevators, 'T' Teskel running right, 't' running left.
MapBuilder Arena(std::vector<std::string> blocks, std::vector<std::string> objects, bool penned = true) {
    blocks.resize(12);
    objects.resize(12);
    if (penned) {
        Put(blocks, 1, 2, '#');
        Put(blocks, 1, 3, '#');
        Put(blocks, 0, 4, '#');
        Put(blocks, 1, 4, '#');
        Put(objects, 0, 2, 'N');
    }
    MapBuilder map(16, 12);
    map.Legend('#', 2).Legend('s', 161).Legend('E', 51).Legend('C', 163);
    map.Legend('N', 11).Legend('T', 121).Legend('t', 122);
    map.Draw(Layer::Block, blocks).Draw(Layer::Object, objects);
    return map;
}

const std::string kFloor = "################";

class Teskel : public stagetest::PlayTest {
protected:
    CTeskel& Play(const MapBuilder& map) {
        PlayTest::Play(map, "data/bossmap/skiv.bin");
        return stagetest::OnlyEnemyOf<CTeskel>();
    }
};

// It runs 120 frames at 4 pixels a frame and stands 180, turning at the map edge in the very
// frame it meets it; the turn neither pauses it nor resets the run timer.
TEST_F(Teskel, RunsAndStandsAndTurnsAtOnce) {
    CTeskel& t = Play(Arena(Rows({{11, kFloor}}), Rows({{9, ".........T"}})));
    ASSERT_EQ(t.x, 360.0f);
    stepper.Run(59);
    EXPECT_EQ(t.x, 596.0f);
    stepper.Step();
    EXPECT_EQ(t.x, 596.0f) << "the turn frame: 4 more pixels would reach the map edge";
    EXPECT_EQ(t.direction, 4);
    stepper.Step();
    EXPECT_EQ(t.x, 592.0f) << "no pause after the turn";
    stepper.Run(59);
    EXPECT_EQ(t.type, 120);
    EXPECT_EQ(t.x, 356.0f);
    stepper.Run(180);
    EXPECT_EQ(t.x, 356.0f) << "stands 180 frames";
    EXPECT_EQ(t.walking, 0);
    stepper.Step();
    EXPECT_EQ(t.x, 352.0f) << "and runs again";
    EXPECT_EQ(t.type, 0);
    EXPECT_EQ(Nelet().dead, 0);
}

// Off a ledge it hovers a frame, then falls 1 pixel a frame; the run timer holds at 0 in the air
// and a full run of 120 frames follows the landing.
TEST_F(Teskel, TheRunTimerHoldsInTheAir) {
    CTeskel& t = Play(Arena(Rows({{5, "..######"}, {11, kFloor}}), Rows({{3, ".......T"}})));
    const int toLedge = stepper.RunUntil([&] { return t.moveState != 0; }, 60);
    EXPECT_EQ(t.moveState, 3);
    EXPECT_EQ(t.x, 320.0f);
    EXPECT_EQ(toLedge, 10);
    stepper.Step();
    EXPECT_EQ(t.moveState, 2);
    const float y = t.y;
    int airborne = 0;
    while (t.moveState != 0 && airborne < 400) {
        stepper.Step();
        EXPECT_EQ(t.type, 0);
        ++airborne;
    }
    EXPECT_EQ(t.y + 78.0f + 2.0f, 440.0f) << "its feet probe meets the floor";
    EXPECT_EQ(airborne, int(t.y - y)) << "1 pixel a frame";
    int running = 0;
    for (stepper.Step(); t.walking && running < 400; stepper.Step()) ++running;
    EXPECT_EQ(running, CTeskel::kRunFrames);
}

// A Skiv block in its way breaks with sound 11 and Teskel runs on through it; Teskel kills
// Nelet whether it runs or stands.
TEST_F(Teskel, BreaksSkivBlocksAndRunsOn) {
    CTeskel& t = Play(Arena(Rows({{9, "........s"}, {10, "........s"}, {11, kFloor}}), Rows({{9, "..T"}})));
    stepper.RunUntil([&] { return t.x > 400.0f; }, 200);
    EXPECT_EQ(t.direction, 6);
    EXPECT_EQ(SoundCount(SoundId::Break), 2);
    for (CBase_Object* skiv : stagetest::ObjectsOfKind(ObjectKind::SkivBlock)) EXPECT_EQ(skiv->state, 0);
}

// Running into an elevator's column, it is caught and carried up: its run timer holds while
// it rides.
TEST_F(Teskel, RidesAnElevatorUpItsColumn) {
    auto blocks = Rows({{11, "######E#########"}});
    for (int row = 5; row < 11; ++row) blocks[std::size_t(row)][6] = 'E';
    MapBuilder map = Arena(blocks, Rows({{9, "..T"}}));
    CTeskel& t = Play(map);
    stepper.RunUntil([&] { return t.moved == 0; }, 100);
    ASSERT_EQ(t.moved, 0);
    EXPECT_EQ(t.x, 240.0f);
    const float y = t.y;
    const int timer = t.type;
    stepper.Run(30);
    EXPECT_EQ(t.x, 240.0f);
    EXPECT_EQ(t.y, y - 30.0f);
    EXPECT_EQ(t.type, timer);
    EXPECT_EQ(t.moveState, 0);
}

TEST_F(Teskel, TouchingItKillsNeletRunningOrStanding) {
    for (const bool standing : {false, true}) {
        SCOPED_TRACE(standing ? "standing" : "running");
        CTeskel& t = Play(Arena(Rows({{11, kFloor}}), Rows({{9, ".N...t"}}), false));
        if (standing) t.type = CTeskel::kRunFrames + 1;
        stepper.RunUntil([&] { return Nelet().dead != 0; }, 300);
        EXPECT_EQ(Nelet().dead, 1);
        EXPECT_EQ(SoundCount(SoundId::Death), 1);
        EXPECT_EQ(t.walking, standing ? 0 : 1);
    }
}

// Running onto the creature knocks Teskel out: the result starts at 150, and Teskel and the
// creature rise off the top of the map while the scene keeps updating them.
TEST_F(Teskel, TheCreatureKnocksItOutAndBothRise) {
    MapBuilder map = Arena(Rows({{9, "########..######"}, {10, "########..######"}}), Rows({{7, ".T"}}));
    map.Draw(Layer::Large, Rows({{9, "........C"}}));
    CTeskel& t = Play(map);
    auto& creature = *stagetest::ObjectsOf<CMoshu_M>().at(0);
    stepper.RunUntil([&] { return Nelet().bossKO != 0; }, 200);
    ASSERT_EQ(Nelet().bossKO, 1);
    EXPECT_EQ(t.dying, 1);
    EXPECT_EQ(t.nextX, creature.x + 16.0f) << "its middle reached the creature's";
    EXPECT_EQ(Nelet().counter, 150);
    EXPECT_EQ(SoundCount(SoundId::CreatureHit), 1);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
    EXPECT_EQ(scene.Calls("ComputeBossScore").size(), 1u);
    EXPECT_EQ(creature.state, CMoshu_M::kRising);

    const float y = t.y;
    t.Update();
    creature.Update();
    EXPECT_EQ(t.y, y - 2.0f);
    for (int i = 0; i < 400; ++i) {
        t.Update();
        creature.Update();
    }
    EXPECT_LE(t.y, -80.0f);
    EXPECT_GT(t.y, -82.0f);
    EXPECT_LE(creature.y, -80.0f);
    EXPECT_EQ(SoundCount(SoundId::Clear), 1);
}

// Its cell: running pictures by frame, the standing cell, the knocked-out cell; the row by its
// direction, 20 pixels further left facing right.
TEST_F(Teskel, DrawsItsCellByState) {
    CTeskel& t = Play(Arena(Rows({{11, kFloor}}), Rows({{9, ".........T"}})));
    struct Case {
        int direction, walking, dying;
        float column, row, left;
    };
    const Case cases[] = {
        {6, 1, 0, 80.0f, 0.0f, 20.0f}, {4, 1, 0, 80.0f, 80.0f, 0.0f},   {6, 0, 0, 0.0f, 0.0f, 20.0f},
        {4, 0, 0, 0.0f, 80.0f, 0.0f},  {6, 1, 1, 480.0f, 0.0f, 20.0f},
    };
    for (const Case& c : cases) {
        t.direction = c.direction;
        t.walking = std::uint8_t(c.walking);
        t.dying = c.dying;
        t.frame = 0;
        t.animCounter = 0;
        stagetest::RecordingCanvas canvas;
        t.Draw();
        ASSERT_EQ(canvas.quads.size(), 1u);
        EXPECT_EQ(canvas.quads[0].sheet, StageSheet::Teskel);
        EXPECT_EQ(canvas.quads[0].src.x, c.column);
        EXPECT_EQ(canvas.quads[0].src.y, c.row);
        EXPECT_EQ(canvas.quads[0].dst.x, t.x - c.left);
    }
    // Seven drawn frames per running picture, four pictures.
    t.dying = 0;
    t.walking = 1;
    t.frame = t.animCounter = 0;
    stagetest::RecordingCanvas canvas;
    for (int i = 0; i < 28; ++i) t.Draw();
    EXPECT_EQ(canvas.quads[6].src.x, 160.0f);
    EXPECT_EQ(canvas.quads[20].src.x, 320.0f);
    EXPECT_EQ(canvas.quads[27].src.x, 80.0f);
}

}  // namespace
