// The in-stage scene's looping sounds: the elevator loop that nobody rides any more, the
// pause menu holding the loops, and the time-low warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/MapBuilder.h"

namespace scenetest {
namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

constexpr int kEsc = 1;
constexpr int kElevatorSlot = 5;     // id 5
constexpr int kTimeStopSlot = 15;    // id 13
constexpr int kTimeWarningSlot = 29; // id 27

// Nelet at column 2 of row 9 on a floor along row 11, and two standing Sorvins far to the right.
MapBuilder Stage() {
    return MapBuilder(32, 12)
        .Legend('N', 11)
        .Legend('S', 41)
        .Legend('#', 2)
        .Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", std::string(32, '#')})
        .Draw(Layer::Object, {"", "", "", "", "", "", "", "", "", "..N.....................S...S"});
}

std::vector<CEnemyBASE*> Sorvins() {
    std::vector<CEnemyBASE*> found;
    for (const auto& enemy : GameWorld::enemies)
        if (enemy->kind == ObjectKind::Sorvin) found.push_back(enemy.get());
    return found;
}

using SceneSounds = SceneTest;

// Every seventh frame the elevator loop stops unless Nelet or some Sorvin rides an elevator
// (its `moved` cleared); a goal or a knock-out stops it at once.
TEST_F(SceneSounds, TheElevatorLoopStopsEverySeventhFrameOnceNobodyRides) {
    Stage().Write("data/mainmap/t.bin");
    {
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro();
        const auto sorvins = Sorvins();
        ASSERT_EQ(sorvins.size(), 2u);

        // The second Sorvin rides: the loop goes on.
        sorvins[1]->moved = 0;
        stage.Scene().PlaySe(SoundId::Elevator);
        stage.Step(30);
        EXPECT_TRUE(stage.Playing(kElevatorSlot));

        // Nobody rides: it stops within seven frames, and a loop started again right after a check
        // runs for exactly seven more.
        sorvins[1]->moved = 1;
        const int first = stage.StepUntil([&] { return !stage.Playing(kElevatorSlot); }, 20);
        EXPECT_GE(first, 1);
        EXPECT_LE(first, 7);
        stage.Scene().PlaySe(SoundId::Elevator);
        EXPECT_EQ(stage.StepUntil([&] { return !stage.Playing(kElevatorSlot); }, 20), 7);
    }

    for (const char* end : {"goal", "knock-out"}) {
        SCOPED_TRACE(end);
        SceneStepper ending("data/mainmap/t.bin");
        ending.SkipIntro();
        Sorvins()[0]->moved = 0;
        ending.Scene().PlaySe(SoundId::Elevator);
        ending.Step(10);
        ASSERT_TRUE(ending.Playing(kElevatorSlot));
        (std::string(end) == "goal" ? ending.Player().goal : ending.Player().bossKO) = 1;
        ending.Step();
        EXPECT_FALSE(ending.Playing(kElevatorSlot));
    }
}

// How often the sound of `slot` started, by the frames at whose end it played after one at
// whose end it did not.
int StartsOf(const SceneStepper& stage, int slot) {
    int n = 0;
    for (const auto& start : stage.SoundLog()) n += start.slot == slot ? 1 : 0;
    return n;
}

// Nelet on an elevator holds its loop: riding, it starts once; and while the pause menu keeps
// her standing on the elevator, the checks leave the loop as it was.
TEST_F(SceneSounds, NeletRidingAnElevatorHoldsItsLoop) {
    MapBuilder()
        .Legend('#', 2)
        .Legend('E', 51)
        .Draw(Layer::Block, {"", "", "", "", "", "......E", "......E", "......E", "......E", "......E", "......E",
                             "######E#########"})
        .Cell(Layer::Object, 1, 9, 11)
        .Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro();
    ASSERT_GT(stage.StepUntil([&] { return stage.Player().x == 240.0f && stage.Player().moved == 0; }, 300), 0);
    stage.Step(20);
    EXPECT_TRUE(stage.Playing(kElevatorSlot));
    EXPECT_EQ(StartsOf(stage, kElevatorSlot), 1);
    stage.Key(kEsc).Step();
    ASSERT_EQ(stage.Player().moved, 0);
    const bool playing = stage.Playing(kElevatorSlot);
    stage.Step(20);
    EXPECT_EQ(stage.Playing(kElevatorSlot), playing);
}

// Opening the pause menu pauses the elevator and time-stop loops; closing it, with Esc or with
// its resume item, lets them play on.
TEST_F(SceneSounds, ThePauseMenuHoldsTheElevatorAndTimeStopLoops) {
    Stage().Write("data/mainmap/t.bin");
    for (const bool resumeItem : {false, true}) {
        SCOPED_TRACE(resumeItem ? "resume item" : "Esc");
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro();
        Sorvins()[0]->moved = 0;  // riding, so that the elevator loop goes on
        stage.Scene().PlaySe(SoundId::Elevator);
        stage.Scene().PlaySe(SoundId::TimeStop);
        stage.Step();
        ASSERT_TRUE(stage.Playing(kElevatorSlot));
        ASSERT_TRUE(stage.Playing(kTimeStopSlot));

        stage.Key(kEsc).Step().Step(10);
        EXPECT_FALSE(stage.Playing(kElevatorSlot));
        EXPECT_FALSE(stage.Playing(kTimeStopSlot));

        if (resumeItem)
            stage.Click(520, 180).Step();
        else
            stage.Key(kEsc).Step();
        stage.Step();
        EXPECT_TRUE(stage.Playing(kElevatorSlot));
        EXPECT_TRUE(stage.Playing(kTimeStopSlot));
    }
}

// The warning loops from 10 seconds left (not at 11) and stops when the try ends, whichever way.
TEST_F(SceneSounds, TheTimeLowWarningStartsAtTenSecondsAndStopsWithEveryEnd) {
    Stage().TimeLimit(60).Write("data/mainmap/t.bin");
    {
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro();
        stage.Player().timeLeft = 11;
        stage.Player().frameCount = 0;  // no second passes in these frames
        stage.Step(2);
        EXPECT_FALSE(stage.Playing(kTimeWarningSlot));
        stage.Player().timeLeft = 10;
        stage.Step();
        EXPECT_TRUE(stage.Playing(kTimeWarningSlot));
    }
    for (const char* end : {"death", "knock-out", "goal"}) {
        SCOPED_TRACE(end);
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro();
        stage.Player().timeLeft = 5;
        stage.Step(2);
        ASSERT_TRUE(stage.Playing(kTimeWarningSlot));
        CPlayer& p = stage.Player();
        const std::string which = end;
        if (which == "death") p.Die();
        if (which == "knock-out") p.BeginBossKnockOut();
        if (which == "goal") p.goal = 1;
        stage.Step();
        EXPECT_FALSE(stage.Playing(kTimeWarningSlot));
    }
}

}  // namespace
}  // namespace scenetest
