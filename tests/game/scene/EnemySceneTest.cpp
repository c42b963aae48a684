// Enemies in the running in-stage scene: meeting Sorvin clears the stage, a poison mist that
// catches the doll loses the try.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "formats/mapfile/MapFile.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/GameWorld.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "source/task/StageSelectGlobals.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/MapBuilder.h"
#include "tools/mapsource/MapSource.h"

namespace scenetest {
namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

// Nelet at column 2 of row 9 walking right on a floor along row 11.
MapBuilder Stage() {
    return MapBuilder()
        .Legend('#', 2)
        .Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "################"})
        .Cell(Layer::Object, 2, 9, 11);
}

using EnemyScene = StoryStageTest;

TEST_F(EnemyScene, NeletWalkingIntoSorvinClearsTheStage) {
    Stage().Cell(Layer::Object, 10, 9, 44).Write("data/mainmap/1-1.bin");
    CurrentRecordIndex = 0;
    SceneStepper stage("data/mainmap/1-1.bin");
    stage.MoveTo(600, 40).SkipIntro();
    ASSERT_GT(stage.StepUntil([&] { return stage.Player().goal != 0; }, 600), 0);
    EXPECT_EQ(stage.Player().dead, 0);
    stage.Step(20).Click(600, 40).Step(3).Click(600, 40).Step();
    EXPECT_EQ(stage.Scene().MainState, CTaskMain::StageClear);
    stage.Step(16);
    EXPECT_EQ(NextScene, SceneStageSelect);
}

TEST_F(EnemyScene, TheDollOnAPoisonMistLosesTheTryAndOffersTheRetry) {
    Stage().Cell(Layer::Object, 8, 3, 91).Write("data/mainmap/1-1.bin");
    SceneStepper stage("data/mainmap/1-1.bin");
    stage.MoveTo(600, 40).SkipIntro();
    stage.Step(5);
    EXPECT_EQ(stage.Player().dollCaught, 0);
    // The doll's box over the mist at (320, 120) of the map.
    stage.MoveTo(int(320.0f - View.CameraX), int(120.0f - View.CameraY));
    ASSERT_GT(stage.StepUntil([&] { return stage.Player().dollCaught != 0; }, 3), 0);
    EXPECT_EQ(stage.Player().dead, 0);
    EXPECT_EQ(stage.Player().control, 0);
    stage.Step(150);
    EXPECT_EQ(stage.Player().control, 1);
    stage.Click(170, 310).Step();
    EXPECT_EQ(stage.Scene().MainState, CTaskMain::Retry);
}

// Builds a story stage of the sample data set from its source under content/maps into the
// test's program folder, and returns its path there.
std::string BuildContentStage(const std::string& name) {
    const char* source = std::getenv("SORNEL_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    if (!source) return {};
    std::ifstream in(std::filesystem::path(source) / "content/maps/mainmap" / (name + ".txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const mapsource::ParsedMap parsed = mapsource::ParseMapSource(text.str());
    EXPECT_TRUE(parsed.Ok()) << name;
    const auto bytes = mapfile::EncodeMap(parsed.map);
    EXPECT_TRUE(bytes.has_value()) << name;
    const std::string path = "data/mainmap/" + name + ".bin";
    if (bytes) stagetest::WriteBytes(path, *bytes);
    return path;
}

// A sample stage that brings in enemies, played from the intro to the stage select with the doll
// resting in a corner and clicks only through the intro and the result.
struct SampleStage {
    const char* name;
    bool bySorvin;  // the stage ends at Sorvin rather than at the goal
};

void PrintTo(const SampleStage& stage, std::ostream* out) { *out << stage.name; }

class EnemySampleStage : public EnemyScene, public ::testing::WithParamInterface<SampleStage> {};

TEST_P(EnemySampleStage, IsPlayedToItsClear) {
    const SampleStage& c = GetParam();
    constexpr int kDollX = 600, kDollY = 20;
    const std::string path = BuildContentStage(c.name);
    SceneStepper stage(path);
    stage.MoveTo(kDollX, kDollY).SkipIntro();
    CPlayer& p = stage.Player();
    const int frames = stage.StepUntil([&] { return p.goal || p.dead || p.dollCaught; }, 60 * 300);
    ASSERT_GT(frames, 0) << "the try never ended";
    ASSERT_EQ(p.goal, 1) << "dead " << p.dead << ", doll caught " << p.dollCaught << " after " << frames;
    int metSorvin = 0;
    for (const auto& enemy : GameWorld::enemies) metSorvin += enemy->kind == ObjectKind::Sorvin && enemy->dying == 2;
    EXPECT_EQ(metSorvin, c.bySorvin ? 1 : 0);
    stage.Step(20).Click(kDollX, kDollY).Step(3).Click(kDollX, kDollY).Step();
    EXPECT_EQ(stage.Scene().MainState, CTaskMain::StageClear);
    stage.Step(16);
    EXPECT_EQ(NextScene, SceneStageSelect);
}

INSTANTIATE_TEST_SUITE_P(Worlds, EnemySampleStage,
                         ::testing::Values(SampleStage{"4-5", false},   // poison mists and their switch
                                           SampleStage{"6-3", false},   // mushrooms of both kinds
                                           SampleStage{"7-2", true},    // penned walkers, a standing Sorvin
                                           SampleStage{"7-3", false}),  // fairies and a walker
                         [](const auto& info) { return "Stage_" + std::string(1, info.param.name[0]) + "_" +
                                                       std::string(1, info.param.name[2]); });

}  // namespace
}  // namespace scenetest
