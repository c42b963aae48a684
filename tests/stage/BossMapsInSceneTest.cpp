// The bosses inside the real in-stage scene, run headless: a knock-out during Istrel's time
// stop, and the boss maps of the sample data set played to their world clear.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/mapfile/MapFile.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Istrel.h"
#include "source/stage/StageConstants.h"
#include "source/stage/View.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StoryStart.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/MapBuilder.h"
#include "tests/stage/support/StageFixture.h"
#include "tools/mapsource/MapSource.h"

namespace scenetest {
namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

constexpr int kClearSlot = 14;     // the clear jingle, sound 12
constexpr int kTimeStopSlot = 15;  // the looping time-stop sound, 13

class BossMapsInScene : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        NextScene = SceneMain;
        StoryMode = 1;
        LessonMode = 0;
    }
    void TearDown() override {
        SetStoryStarter({});
        SceneTest::TearDown();
    }
};

std::string ReadSource(const std::string& relative) {
    const char* source = std::getenv("SORNEL_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    if (!source) return {};
    std::ifstream in(std::filesystem::path(source) / "content/maps/bossmap" / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a boss map of the sample data set, with the boss data files, into the test's program
// folder, and returns its path there.
std::string BuildBossMap(const std::string& name) {
    const mapsource::ParsedMap parsed = mapsource::ParseMapSource(ReadSource(name + ".txt"));
    EXPECT_TRUE(parsed.Ok()) << name;
    const auto bytes = mapfile::EncodeMap(parsed.map);
    EXPECT_TRUE(bytes.has_value()) << name;
    const std::string path = "data/bossmap/" + name + ".bin";
    if (bytes) stagetest::WriteBytes(path, *bytes);
    for (const char* data : {"kovvi.dat", "knife.dat"})
        stagetest::WriteTextFile(std::string("data/bossmap/") + data, ReadSource(data));
    return path;
}

// A click on the map point (x, y) through the current camera.
void ClickMap(SceneStepper& stage, float x, float y) {
    stage.Click(int(x - View.CameraX), int(y - View.CameraY));
}

// Each boss map is won by a route a person can play: the doll rests in a corner and clicks only
// where the map asks for it. The knock-out leads through the world clear to the world's story
// scene.
TEST_F(BossMapsInScene, EachBossMapIsWonByAPlayableRoute) {
    struct Click {
        int frame;  // frames of play before it
        float x, y;  // the map point
    };
    const struct {
        const char* name;
        std::vector<Click> clicks;
        const char* story;
        bool byGoal;
    } cases[] = {
        // Nelet drops onto Kovvi three times on her own way down.
        {"pellun", {}, "W1Clear.as", false},
        // The large click block opens her way to the lower floor and the goal.
        {"vek", {{300, 680, 240}}, "W2Clear.as", true},
        // Yarrik's ledges are clicked away under it: it falls to the second, then onto needles.
        {"yarr", {{100, 380, 220}, {104, 420, 220}, {700, 380, 340}, {704, 420, 340}}, "W3Clear.as", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NextScene = SceneMain;
        std::vector<std::string> started;
        SetStoryStarter({[&](const char* file) {
                             started.push_back(file);
                             return true;
                         },
                         [] { return true; }});
        SceneStepper stage(BuildBossMap(c.name));
        stage.MoveTo(600, 20).SkipIntro();
        CPlayer& p = stage.Player();
        int frame = 0;
        for (; frame < 60 * 120 && !(p.bossKO || p.dead); ++frame) {
            for (const Click& click : c.clicks)
                if (click.frame == frame) ClickMap(stage, click.x, click.y);
            stage.Step();
            stage.MoveTo(600, 20);
        }
        ASSERT_EQ(p.bossKO, 1) << "dead " << p.dead << " after " << frame << " frames";
        EXPECT_EQ(p.goal, 0);
        int beaten = 0;
        for (const auto& enemy : GameWorld::enemies) beaten += enemy->dying == 1 ? 1 : 0;
        EXPECT_EQ(beaten, c.byGoal ? 0 : 1);
        stage.Step(10).Click(600, 20).Step(3).Click(600, 20).Step();
        ASSERT_EQ(stage.Scene().MainState, CTaskMain::WorldClear);
        stage.StepUntil([&] { return stage.Ended(); }, 300);
        EXPECT_EQ(started, std::vector<std::string>{c.story});
        EXPECT_EQ(NextScene, SceneStageSelect);
    }
}

// A knock-out on Istrel's map during its time stop ends the stop: the looping sound stops,
// Nelet takes orders again and the clear sounds in place of the paused music; the tint and the
// circle are no longer drawn.
TEST_F(BossMapsInScene, AKnockOutDuringTheTimeStopEndsIt) {
    for (const bool bySorvin : {false, true}) {
        SCOPED_TRACE(bySorvin ? "Sorvin" : "goal");
        stagetest::WriteTextFile("data/bossmap/knife.dat", "");
        MapBuilder map(20, 12);
        map.Legend('#', 2).Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", "####################"});
        // Nelet walks about 560 pixels to the goal or Sorvin: 374 frames, past the start of the
        // first stop.
        map.Cell(Layer::Object, 1, 9, 11).Cell(Layer::Object, 18, 1, 60);
        if (bySorvin) map.Cell(Layer::Object, 16, 9, 41);
        else map.Cell(Layer::Large, 16, 9, 21);
        SceneStepper stage(map.Write("data/bossmap/vek.bin"));
        stage.MoveTo(600, 20).SkipIntro();
        CPlayer& p = stage.Player();
        ASSERT_TRUE(stage.Playing(0));
        ASSERT_GT(stage.StepUntil([&] { return p.control == 0; }, 400), 0);
        EXPECT_TRUE(stage.Playing(kTimeStopSlot));
        EXPECT_FALSE(stage.Playing(0)) << "the music is paused";
        ASSERT_GT(stage.StepUntil([&] { return p.bossKO != 0; }, 100), 0);
        stage.Step();
        EXPECT_EQ(p.control, 1);
        EXPECT_FALSE(stage.Playing(kTimeStopSlot));
        EXPECT_FALSE(stage.Playing(0));
        EXPECT_TRUE(stage.Playing(kClearSlot));
        EXPECT_TRUE(stage.Draws("istreleffect").empty());
        EXPECT_TRUE(stage.Draws("jin").empty());
        EXPECT_EQ(stage.Draws("istrel").size(), 1u);
    }
}

}  // namespace
}  // namespace scenetest
