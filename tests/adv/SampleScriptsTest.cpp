// Each story script of the sample data set, run headless from start to end by the story-scene
// task over the data set that sornel-data builds, with a left click every few frames.

#include "AdvTestSupport.h"

#include "formats/PackSlots.h"
#include "source/adv/SpriteManager.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/TaskSystem.h"
#include "tests/tools/databuilder/DataSetBuild.h"
#include "zql/schedule/Process.h"
#include "zql/schedule/Schedule.h"

#include <filesystem>

namespace {

using zql::schedule::CSchedule;

constexpr int kFrameLimit = 4000;
constexpr int kClickEvery = 12;
constexpr std::int32_t kSceneGroup = 50;

// Starts the story scene in its first update and ends once the story has finished.
class StartingScene final : public zql::schedule::CFunction {
public:
    StartingScene(const char* file, int* updates) : file_(file), updates_(updates) {}
    void Update(std::uint32_t phaseBit) override {
        if (phaseBit != PhaseScene) return;
        if ((*updates_)++ == 0) StartAdv(file_);
        else if (IsAdvFinished() || *updates_ > kFrameLimit) GetProcess()->Kill(1);
    }

private:
    const char* file_;
    int* updates_;
};

class SampleScript : public advtest::AdvTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SampleScript, RunsToItsEndWithoutAScriptError) {
    const SharedBuild& build = SharedDataSet();
    ASSERT_EQ(build.run.status, 0) << build.run.output;
    std::string clicks;
    for (int frame = kClickEvery; frame < kFrameLimit; frame += kClickEvery)
        clicks += std::to_string(frame) + " press left\n" + std::to_string(frame + 1) + " release left\n";
    StartKit(clicks);
    CurrentFolder inData(build.folder);
    const char* slots[][2] = {{"data", "data.bin"},         {"data\\map", "map.bin"},
                              {"data\\font", "font.bin"},   {"data\\texture2", "texture2.bin"},
                              {"data\\sound", "sound.bin"}, {"data\\script", "script.bin"},
                              {"data\\texture", "texture.bin"}};
    for (int slot = 0; slot < 7; ++slot) RegisterPack(slot, slots[slot][0], slots[slot][1]);

    int updates = 0;
    CSchedule* daemon = zql::schedule::GetDaemon();
    auto* sys = new CSchedule("sys", daemon, {});
    daemon->Broadcast(MsgSystemStart, 0);
    sys->CreateProcess("main", std::make_unique<CTaskSystem>(), PhaseFrameBegin | PhaseFrameEnd, 0, 0);
    daemon->Broadcast(kSceneGroup, 0);
    sys->CreateProcess("scene", std::make_unique<StartingScene>(GetParam(), &updates), PhaseScene, 0, 0);
    daemon->RunGroup(kSceneGroup);
    zql::schedule::DeleteDaemon();
    ReleasePackSlots();

    const std::string traces = Traces();
    EXPECT_LE(updates, kFrameLimit) << "the story did not end";
    // A scene that fails to build ends in its first frames; these wait for several clicks.
    EXPECT_GT(updates, 3 * kClickEvery);
    for (const char* error : {" : ERR : ", "main: ", "async execution: ", "exit: ", "Failed", "invalid"})
        EXPECT_EQ(traces.find(error), std::string::npos) << error << "\n" << traces;
    // Every script object has gone with its engine, and every image with its sprites.
    EXPECT_TRUE(adv::CSpriteManager::Get().LiveSprites().empty());
    EXPECT_TRUE(adv::CSpriteManager::Get().LiveFontSprites().empty());
    EXPECT_TRUE(adv::CSpriteManager::Get().Textures().Empty());
}

INSTANTIATE_TEST_SUITE_P(StoryScripts, SampleScript,
                         ::testing::Values("Opening.as", "W1BOSS.as", "W2BOSS.as", "W3BOSS.as", "W4BOSS.as",
                                           "W5BOSS.as", "W6BOSS.as", "W7BOSS.as", "W8BOSS.as", "W1Clear.as",
                                           "W2Clear.as", "W3Clear.as", "W4Clear.as", "W5Clear.as", "W6Clear.as",
                                           "W7Clear.as", "W8Clear.as", "Staffroll.as"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
