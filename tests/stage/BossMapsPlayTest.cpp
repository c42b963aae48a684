// The sample data set's boss maps of worlds 4 to 8, each played in the real in-stage scene by a
// scripted player who clicks as a person would, to the boss's knock-out; the final battle on
// through its story scenes to the title.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "source/schedule/SceneLoop.h"
#include "source/stage/BossMapBlocks.h"
#include "source/stage/Brisqa.h"
#include "source/stage/Fennil.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Gorvy.h"
#include "source/stage/StageConstants.h"
#include "source/stage/Teskel.h"
#include "source/stage/View.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StoryStart.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/StageFixture.h"

namespace {

using scenetest::SceneStepper;

constexpr int kSecond = 60;

class BossMapsPlay : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        NextScene = SceneMain;
        StoryMode = 1;
        LessonMode = 0;
        SetStoryStarter({});
    }
    void TearDown() override {
        SetStoryStarter({});
        SceneTest::TearDown();
    }

    // The map as the data set ships it, copied into the test's program folder.
    static std::string BossMap(const std::string& name) {
        const std::string path = "data/bossmap/" + name + ".bin";
        std::filesystem::create_directories("data/bossmap");
        std::filesystem::copy_file(std::filesystem::path(SORNEL_GAME_FOLDER) / path, path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }

    // A click on a point of the map, at its place on the screen; then the button is left up
    // long enough for the next click to be fresh.
    static void ClickMap(SceneStepper& stage, float x, float y) {
        stage.Click(int(x - View.CameraX), int(y - View.CameraY)).Step(3);
    }
    static void ClickCentre(SceneStepper& stage, const CBase_Object& o) {
        ClickMap(stage, o.x + float(o.width) / 2.0f, o.y + float(o.height) / 2.0f);
    }
    static void ClickNelet(SceneStepper& stage) {
        const CPlayer& p = stage.Player();
        ClickMap(stage, p.x + 20.0f, p.y + 40.0f);
    }

    // Play until the knock-out, Nelet's death or `limit` frames.
    static void PlayOn(SceneStepper& stage, int limit) {
        stage.StepUntil([&] { return stage.Player().bossKO != 0 || stage.Player().dead != 0; }, limit);
    }

    static void ExpectKnockOut(SceneStepper& stage) {
        EXPECT_EQ(stage.Player().dead, 0);
        EXPECT_EQ(stage.Player().bossKO, 1);
        EXPECT_EQ(stage.Scene().MainState, 0);
    }
};

// Brisqa: Nelet pushes it along the floor onto the bridge and into the axe; a click turns her
// back off the falling bridge while Brisqa drops out of the map.
TEST_F(BossMapsPlay, Tarnel) {
    SceneStepper stage(BossMap("tarnel"));
    stage.SkipIntro();
    CBase_Object& axe = *stagetest::ObjectsOfKind(ObjectKind::Axe).at(0);
    ASSERT_GT(stage.StepUntil([&] { return axe.state == 0; }, 60 * kSecond), 0);
    ClickNelet(stage);
    PlayOn(stage, 20 * kSecond);
    ExpectKnockOut(stage);
    EXPECT_EQ(stagetest::EnemiesOf<CBrisqa>().at(0)->hp, 0);
}

// Teskel: one click on each block of the wall lets it run off the ledge onto the creature.
TEST_F(BossMapsPlay, Skiv) {
    SceneStepper stage(BossMap("skiv"));
    stage.SkipIntro();
    for (CBase_Object* wall : stagetest::ObjectsOfKind(ObjectKind::ClickBlockS)) ClickCentre(stage, *wall);
    PlayOn(stage, 60 * kSecond);
    ExpectKnockOut(stage);
    EXPECT_EQ(stagetest::EnemiesOf<CTeskel>().at(0)->dying, 1);
    EXPECT_EQ(stagetest::ObjectsOf<CMoshu_M>().at(0)->state, CMoshu_M::kRising);
}

// Gorvy: Nelet's walk down the floors touches the four crystals, each opening the way on.
TEST_F(BossMapsPlay, Gorvy) {
    SceneStepper stage(BossMap("gorvy"));
    stage.SkipIntro();
    PlayOn(stage, 120 * kSecond);
    ExpectKnockOut(stage);
    for (const CGorvyCrystal* crystal : stagetest::ObjectsOf<CGorvyCrystal>()) EXPECT_EQ(crystal->state, 0);
}

// Fennil: Nelet drops onto the phase switch before an orb reaches her; then every charm is
// clicked as it comes, the bright one sent back, until nine have hit Fennil.
TEST_F(BossMapsPlay, Fennil) {
    SceneStepper stage(BossMap("fennil"));
    stage.SkipIntro();
    CFennil& fennil = *stagetest::EnemiesOf<CFennil>().at(0);
    for (int frame = 0; frame < 240 * kSecond && !stage.Player().bossKO && !stage.Player().dead; ++frame) {
        const CPlayer& p = stage.Player();
        const COfuda* nearest = nullptr;
        float best = 1e9f;
        for (const COfuda* charm : stagetest::EnemiesOf<COfuda>()) {
            if (charm->active == 0 || charm->type != 0) continue;
            const float cx = charm->x + 20.0f - View.CameraX, cy = charm->y + 20.0f - View.CameraY;
            if (cx < 0.0f || cx >= 640.0f || cy < 0.0f || cy >= 480.0f) continue;
            const float d = std::hypot(charm->x - p.x, charm->y - p.y);
            if (d < best) {
                best = d;
                nearest = charm;
            }
        }
        if (nearest)
            ClickMap(stage, nearest->x + 20.0f, nearest->y + 20.0f);
        else
            stage.Step();
    }
    ExpectKnockOut(stage);
    EXPECT_EQ(fennil.hp, 0);
}

// The final battle in story mode: two clicks take the floor from under Gorvy, it falls into the
// lava, and after the result the world-clear scene and the staff roll lead to the title.
TEST_F(BossMapsPlay, LastBattleToTheTitle) {
    std::vector<std::string> started;
    int running = 0;
    SetStoryStarter({[&](const char* file) {
                         started.push_back(file);
                         running = 30;
                         return true;
                     },
                     [&] { return running == 0 || --running == 0; }});
    SceneStepper stage(BossMap("LastBattle"));
    stage.SkipIntro();
    CGorvy& gorvy = *stagetest::EnemiesOf<CGorvy>().at(0);
    ASSERT_EQ(gorvy.kind, ObjectKind::GorvyFinal);
    for (CBase_Object* block : stagetest::ObjectsOfKind(ObjectKind::ClickBlockS))
        if (block->x + 40.0f > gorvy.x && block->x < gorvy.x + 65.0f) ClickCentre(stage, *block);
    PlayOn(stage, 30 * kSecond);
    ExpectKnockOut(stage);
    stage.Step(2);
    stage.Click(320, 240).Step(3);
    stage.Click(320, 240).Step();
    ASSERT_EQ(stage.Scene().MainState, CTaskMain::WorldClear);
    stage.StepUntil([&] { return stage.Ended(); }, 20 * kSecond);
    ASSERT_TRUE(stage.Ended());
    EXPECT_EQ(started, (std::vector<std::string>{"W8Clear.as", "Staffroll.as"}));
    EXPECT_EQ(NextScene, SceneTitle);
}

}  // namespace
