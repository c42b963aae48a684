// Each story script of the sample data set, run headless from start to end by the story-scene
// task over the data set that sornel-data builds, with a left click every few frames. The file
// layer's messages are collected: a picture, font or sound that fails to load fails the test,
// and every scene shows its backdrop at the top of the screen, where nothing else is drawn.

#include "AdvTestSupport.h"

#include "formats/DataLog.h"
#include "formats/PackSlots.h"
#include "formats/TextConv.h"
#include "source/adv/SpriteManager.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/TaskSystem.h"
#include "tests/tools/databuilder/DataSetBuild.h"
#include "zql/schedule/Process.h"
#include "zql/schedule/Schedule.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using zql::schedule::CSchedule;

constexpr int kClickEvery = 12;
constexpr std::int32_t kSceneGroup = 50;

// A story script and the frames it may take, clicked through: about three times what it takes,
// so that a scene that no longer ends (a stopped clock, a lost click) fails in seconds.
struct StoryScript {
    const char* file;
    int frameBudget;
};

// Starts the story scene in its first update and ends once the story has finished or its
// frames are spent.
class StartingScene final : public zql::schedule::CFunction {
public:
    StartingScene(const StoryScript& script, int* updates) : script_(script), updates_(updates) {}
    void Update(std::uint32_t phaseBit) override {
        if (phaseBit != PhaseScene) return;
        if ((*updates_)++ == 0) StartAdv(script_.file);
        else if (IsAdvFinished() || *updates_ > script_.frameBudget) GetProcess()->Kill(1);
    }

private:
    StoryScript script_;
    int* updates_;
};

// The file layer's messages of the running test (Shift-JIS text).
std::vector<std::string>& DataLog() {
    static std::vector<std::string> lines;
    return lines;
}

void CollectDataLog(std::string_view sjisText) { DataLog().emplace_back(sjisText); }

// The strip at the top of the screen that every scene leaves to its backdrop.
constexpr int kBackdropRows = 40;

// The share, in percent, of the strip's pixels that are not black.
int BackdropShare(const kit::FrameBuffer& frame) {
    int lit = 0;
    for (int y = 0; y < kBackdropRows; ++y) {
        for (int x = 0; x < kit::FrameBuffer::kWidth; ++x) {
            const std::uint32_t argb = frame.color[std::size_t(y) * kit::FrameBuffer::kWidth + std::size_t(x)];
            const std::uint32_t r = argb >> 16 & 255, g = argb >> 8 & 255, b = argb & 255;
            if (r + g + b > 24) ++lit;
        }
    }
    return lit * 100 / (kBackdropRows * kit::FrameBuffer::kWidth);
}

class SampleScript : public advtest::AdvTest, public ::testing::WithParamInterface<StoryScript> {
protected:
    void SetUp() override {
        AdvTest::SetUp();
        DataLog().clear();
        SetDataLogSink(&CollectDataLog);
    }
    void TearDown() override {
        SetDataLogSink(nullptr);
        DataLog().clear();
        AdvTest::TearDown();
    }

    // Runs the story script to its end over the shared data set, with a left click every few
    // frames; `onPresent` sees every frame presented. The number of scene updates.
    int RunStory(const StoryScript& script, std::function<void(const kit::FrameBuffer&)> onPresent) {
        const SharedBuild& build = SharedDataSet();
        EXPECT_EQ(build.run.status, 0) << build.run.output;
        if (build.run.status != 0) return 0;
        std::string clicks;
        for (int frame = kClickEvery; frame < script.frameBudget; frame += kClickEvery)
            clicks += std::to_string(frame) + " press left\n" + std::to_string(frame + 1) + " release left\n";
        StartKit(clicks, 60, std::move(onPresent));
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
        sys->CreateProcess("scene", std::make_unique<StartingScene>(script, &updates), PhaseScene, 0, 0);
        daemon->RunGroup(kSceneGroup);
        zql::schedule::DeleteDaemon();
        ReleasePackSlots();
        return updates;
    }
};

TEST_P(SampleScript, RunsToItsEndWithoutAScriptError) {
    // The best frame: the curtain open, the backdrop showing in the strip.
    int backdropShare = 0;
    const int updates = RunStory(GetParam(), [&](const kit::FrameBuffer& frame) {
        backdropShare = std::max(backdropShare, BackdropShare(frame));
    });
    ASSERT_GT(updates, 0);

    const std::string traces = Traces();
    EXPECT_LE(updates, GetParam().frameBudget) << "the story did not end within its frames";
    // A scene that fails to build ends in its first frames; these wait for several clicks.
    EXPECT_GT(updates, 3 * kClickEvery);
    for (const char* error : {" : ERR : ", "main: ", "async execution: ", "exit: ", "Failed", "invalid"})
        EXPECT_EQ(traces.find(error), std::string::npos) << error << "\n" << traces;
    for (const std::string& line : DataLog()) ADD_FAILURE() << "file layer: " << SjisToUtf8(line);
    EXPECT_GE(backdropShare, 95) << "the backdrop never showed at the top of the screen";
    // Every script object has gone with its engine, and every image with its sprites.
    EXPECT_TRUE(adv::CSpriteManager::Get().LiveSprites().empty());
    EXPECT_TRUE(adv::CSpriteManager::Get().LiveFontSprites().empty());
    EXPECT_TRUE(adv::CSpriteManager::Get().Textures().Empty());
}

// In a boss introduction Nelet stands before her shadow: her face shows in her own skin
// colour once the curtain has opened, not darkened by the shadow lying over it.
TEST_F(SampleScript, BossIntroductionDrawsNeletBeforeHerShadow) {
    // The skin colour of the nelet sheet, and points inside her face on its first cell.
    constexpr std::uint32_t kSkin = 0xFFDEC4;
    constexpr int kFace[][2] = {{26, 14}, {30, 22}, {36, 27}};
    // The introduction draws that cell at (100, 250), one and a half times its size.
    const auto onScreen = [](int x, int y) { return std::size_t(250 + y * 3 / 2) * kit::FrameBuffer::kWidth + std::size_t(100 + x * 3 / 2); };
    std::uint32_t brightest[std::size(kFace)] = {};
    const auto brightness = [](std::uint32_t argb) { return (argb >> 16 & 255) + (argb >> 8 & 255) + (argb & 255); };
    const int updates = RunStory({"W1BOSS.as", 200}, [&](const kit::FrameBuffer& frame) {
        for (std::size_t i = 0; i < std::size(kFace); ++i) {
            const std::uint32_t argb = frame.color[onScreen(kFace[i][0], kFace[i][1])];
            if (brightness(argb) > brightness(brightest[i])) brightest[i] = argb;
        }
    });
    ASSERT_GT(updates, 0);
    for (std::size_t i = 0; i < std::size(kFace); ++i) {
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int(brightest[i] >> shift & 255), int(kSkin >> shift & 255), 6)
                << "face point (" << kFace[i][0] << ", " << kFace[i][1] << ") showed " << std::hex << brightest[i];
    }
}

INSTANTIATE_TEST_SUITE_P(StoryScripts, SampleScript,
                         ::testing::Values(StoryScript{"Opening.as", 400}, StoryScript{"W1BOSS.as", 200},
                                           StoryScript{"W2BOSS.as", 200}, StoryScript{"W3BOSS.as", 200},
                                           StoryScript{"W4BOSS.as", 200}, StoryScript{"W5BOSS.as", 200},
                                           StoryScript{"W6BOSS.as", 200}, StoryScript{"W7BOSS.as", 200},
                                           StoryScript{"W8BOSS.as", 200}, StoryScript{"W1Clear.as", 200},
                                           StoryScript{"W2Clear.as", 200}, StoryScript{"W3Clear.as", 200},
                                           StoryScript{"W4Clear.as", 200}, StoryScript{"W5Clear.as", 200},
                                           StoryScript{"W6Clear.as", 200}, StoryScript{"W7Clear.as", 200},
                                           StoryScript{"W8Clear.as", 200}, StoryScript{"Staffroll.as", 300}),
                         [](const ::testing::TestParamInfo<StoryScript>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
