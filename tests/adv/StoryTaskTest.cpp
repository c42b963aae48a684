/*
 * Drives story (adv) scenes from a scene process on a "sys" schedule. RunScene builds the daemon
 * and that schedule, adds the frame task and a StartingScene, and runs the scene group until the
 * scene kills its process. The step callback calls StartAdv and polls IsAdvFinished on each
 * update, so the tests see how many updates a story lasts and whether a second start is refused
 * while one runs. They also see how missing scripts, the right button, runaway loops and window
 * captions end or affect a story.
 */
#include "AdvTestSupport.h"

#include "kit/Headless.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "source/task/TaskSystem.h"
#include "zql/schedule/Process.h"
#include "zql/schedule/Schedule.h"

#include <functional>

namespace {

using advtest::AdvTest;
using zql::schedule::CSchedule;

// The scene that starts story scenes: `step` runs in each of its updates (from 0) and says
// whether the scene is done.
class StartingScene final : public zql::schedule::CFunction {
public:
    explicit StartingScene(std::function<bool(int)> step) : step_(std::move(step)) {}
    void Update(std::uint32_t phaseBit) override {
        // Only the scene phase counts as an update; the other phase bits leave updates_ as it is.
        if (phaseBit != PhaseScene) return;
        // updates_ is incremented after step_ reads it, so step_ sees 0, 1, 2 and so on. The 500
        // cap kills the process even when step_ never returns true, so a story that never finishes
        // ends the run instead of hanging it.
        if (step_(updates_++) || updates_ > 500) GetProcess()->Kill(1);
    }

private:
    std::function<bool(int)> step_;
    int updates_ = 0;
};

// The same group number is broadcast before the scene process is created and then passed to
// RunGroup.
constexpr std::int32_t kSceneGroup = 50;

// The frame task and one starting scene on the "sys" schedule, run until the scene ends.
void RunScene(std::function<bool(int)> step) {
    CSchedule* daemon = zql::schedule::GetDaemon();
    auto* sys = new CSchedule("sys", daemon, {});
    daemon->Broadcast(MsgSystemStart, 0);
    sys->CreateProcess("main", std::make_unique<CTaskSystem>(), PhaseFrameBegin | PhaseFrameEnd, 0, 0);
    daemon->Broadcast(kSceneGroup, 0);
    sys->CreateProcess("scene", std::make_unique<StartingScene>(std::move(step)), PhaseScene, 0, 0);
    daemon->RunGroup(kSceneGroup);
    zql::schedule::DeleteDaemon();
}

// For each update of the starting scene: whether a story scene existed.
std::vector<bool> PollUntilFinished(const char* file, std::vector<bool>* starts) {
    std::vector<bool> running;
    RunScene([&](int update) {
        // Both starts happen in the scene's first update, one right after the other, so the second
        // one meets a story that is already running.
        if (update == 0) {
            starts->push_back(StartAdv(file));
            starts->push_back(StartAdv(file));
        }
        // Recorded after the starts, so element 0 says whether the story existed in the same
        // update that started it.
        running.push_back(!IsAdvFinished());
        return IsAdvFinished();
    });
    return running;
}

TEST_F(AdvTest, OneStoryAtATimeAndFinishedOnlyOnceItsTaskIsGone) {
    StartKit();
    WriteScript("three.as", "void main() { suspend(); suspend(); }\n");
    std::vector<bool> starts;
    const std::vector<bool> running = PollUntilFinished("three.as", &starts);
    EXPECT_EQ(starts, (std::vector<bool>{true, false}));
    // Main ends in the story's third frame; the task goes after the kill delay.
    EXPECT_EQ(running, (std::vector<bool>{true, true, true, true, false}));
    // Once the story is finished, no task is left in CTaskAdv::Current.
    EXPECT_EQ(CTaskAdv::Current, nullptr);
    EXPECT_TRUE(StartAdv("three.as") == false);  // no "sys" schedule any more
}

TEST_F(AdvTest, AMissingScriptStillStartsAndEndsInItsFirstFrame) {
    StartKit();
    std::vector<bool> starts;
    const std::vector<bool> running = PollUntilFinished("nothing.as", &starts);
    EXPECT_EQ(starts, (std::vector<bool>{true, false}));
    // A script that cannot be opened still gives a story that exists for two updates before it is
    // reported finished.
    EXPECT_EQ(running, (std::vector<bool>{true, true, false}));
    EXPECT_NE(Traces().find("adv begin\nLoading 'nothing.as'.\nFailed to open the script file : nothing.as\n"),
              std::string::npos);
    EXPECT_NE(Traces().find("adv end\n"), std::string::npos);
}

TEST_F(AdvTest, TheRightButtonEndsTheStoryInItsFirstFrame) {
    StartKit("1 press right\n");
    WriteScript("long.as", "void main() { while (true) suspend(); }\n");
    std::vector<bool> starts;
    EXPECT_EQ(PollUntilFinished("long.as", &starts), (std::vector<bool>{true, true, false}));
}

TEST_F(AdvTest, ARunawayStoryEndsAndTheGameGoesOn) {
    // Set before the kit starts, and lowered to a tenth of a second, so the endless loop in
    // spin.as is cut short quickly; the trace then reports main ran for 0.1.
    adv::CScriptLoader::RunawayLimitSeconds = 0.1;
    StartKit();
    WriteScript("spin.as", "void main() { while (true) {} }\n");
    std::vector<bool> starts;
    EXPECT_EQ(PollUntilFinished("spin.as", &starts), (std::vector<bool>{true, true, false}));
    EXPECT_NE(Traces().find("main: ran 0.1"), std::string::npos) << Traces();
    EXPECT_NE(Traces().find("adv end\n"), std::string::npos);
}

TEST_F(AdvTest, TheCaptionIsTheBareTitleDuringAndAfterTheStory) {
    StartKit();
    WriteScript("one.as", "void main() {}\n");
    RunScene([](int update) {
        if (update == 0) {
            SetWindowCaption("Stage 1");
            StartAdv("one.as");
        }
        return IsAdvFinished();
    });
    const std::vector<std::string>& captions = kit::headless::Captions();
    ASSERT_GE(captions.size(), 3u);
    // The last three captions are the one the scene set, then the bare title twice: once while the
    // story runs and once after it ends.
    EXPECT_EQ(std::vector<std::string>(captions.end() - 3, captions.end()),
              (std::vector<std::string>{"Stage 1", kGameTitle, kGameTitle}));
}

}  // namespace
