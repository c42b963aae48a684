// Map objects inside the real in-stage scene: the elevator's animation and its looping sound,
// and the key count on the panel.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "source/stage/DoorsKeysSwitches.h"
#include "source/stage/GameWorld.h"
#include "source/stage/HazardsMovers.h"
#include "source/stage/View.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using scenetest::SceneStepper;
using stagetest::Layer;
using stagetest::MapBuilder;

constexpr int kEsc = 1;
constexpr int kElevatorSlot = 5;

// Nelet at column 1 of row 9 facing right on a floor of small blocks in row 11; `floor` is row
// 11 with '#' a block and `mark` the cell `code`.
MapBuilder Room(const std::string& floor, char mark, int code) {
    MapBuilder map;
    map.Legend('#', 2).Legend(mark, code).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", floor});
    return map.Cell(Layer::Object, 1, 9, 11);
}

class MapObjectsInScene : public scenetest::SceneTest {};

int ElevatorStarts(const SceneStepper& stage) {
    int n = 0;
    for (const auto& start : stage.SoundLog()) n += start.slot == kElevatorSlot ? 1 : 0;
    return n;
}

// The elevator stands still through the intro and the pause menu; riding it starts its loop
// once, however many frames she is lifted.
TEST_F(MapObjectsInScene, TheElevatorRunsWithTheStageAndItsLoopStartsOnce) {
    MapBuilder map = Room("######E#########", 'E', 51);
    map.Draw(Layer::Block, {"", "", "", "", "", "......E", "......E", "......E", "......E", "......E", "......E"});
    map.Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    CElevator& elevator = *stagetest::ObjectsOf<CElevator>().front();

    stage.Step(30);
    EXPECT_FALSE(View.StageRunning);
    EXPECT_EQ(elevator.frame, 0);
    EXPECT_EQ(elevator.tick, 0);

    stage.SkipIntro();
    ASSERT_GT(stage.StepUntil([&] { return stage.Player().x == elevator.x; }, 300), 0);
    const float caughtAt = stage.Player().y;
    stage.Step(60);
    EXPECT_LT(stage.Player().y, caughtAt - 40.0f) << "lifted up the column";
    EXPECT_EQ(ElevatorStarts(stage), 1);
    EXPECT_TRUE(stage.Playing(kElevatorSlot));

    stage.Key(kEsc).Step(3);
    ASSERT_FALSE(View.StageRunning);
    const int frame = elevator.frame, tick = elevator.tick;
    stage.Step(40);
    EXPECT_EQ(elevator.frame, frame);
    EXPECT_EQ(elevator.tick, tick);
    stage.Key(kEsc).Step(3);
    EXPECT_TRUE(View.StageRunning);
    stage.Step(10);
    EXPECT_NE(elevator.frame * 5 + elevator.tick, frame * 5 + tick);
}

// The panel shows each colour's key count: one after the key is taken, none once its door has
// used it.
TEST_F(MapObjectsInScene, ThePanelCountsTheKeyUntilItsDoorUsesIt) {
    MapBuilder map = Room("################", '#', 2);
    map.Cell(Layer::Object, 3, 10, 2).Cell(Layer::Large, 6, 9, 62);
    map.Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    // The source of the digit drawn at the right edge of colour 1's count.
    const auto countDigit = [&]() -> std::optional<float> {
        for (const auto& quad : stage.Draws("window2"))
            if (quad.dst.x == 568.0f && quad.dst.y == 430.0f) return quad.src.x;
        return std::nullopt;
    };
    stage.SkipIntro();
    const auto none = countDigit();
    ASSERT_TRUE(none.has_value());
    ASSERT_GT(stage.StepUntil([&] { return stage.Player().keys[1] == 1; }, 200), 0);
    stage.Step();
    const auto one = countDigit();
    ASSERT_TRUE(one.has_value());
    EXPECT_NE(*one, *none);
    CDoor& door = *stagetest::ObjectsOf<CDoor>().front();
    ASSERT_GT(stage.StepUntil([&] { return door.state == 0; }, 200), 0);
    stage.Step();
    EXPECT_EQ(countDigit(), none);
    EXPECT_EQ(stage.Player().keys[1], 0);
}

}  // namespace
