#include "GameHarness.h"
#include "tests/game/GameStateTest.h"

#include "kit/Kit.h"
#include "kit/render/FrameBuffer.h"
#include "source/schedule/SceneLoop.h"
#include "tests/support/ScratchFolder.h"
#include "zql/schedule/Schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

class SceneLoop : public gametest::GameStateTest {};

using gametest::RunGame;
using Log = std::vector<std::string>;

// The log without its "frame N" lines.
Log Events(const gametest::GameRun& run) {
    Log out;
    for (const std::string& line : run.log)
        if (line.rfind("frame ", 0) != 0) out.push_back(line);
    return out;
}

TEST_F(SceneLoop, StartsBlackAndPutsThreeBlackFramesBetweenScenes) {
    const gametest::GameRun run = RunGame("", {{SceneTitle, 3, SceneStageSelect, {}}, {SceneStageSelect, 2, SceneQuit, {}}});
    const Log expected = {
        "msg 4",  "msg 2",
        // the title: its loading pass is the first, black frame
        "msg 11", "msg 12", "present black", "msg 13", "msg 14", "start 3",
        "present 3", "present 3", "present 3",
        // the title has ended itself; its end hook runs before the stage select loads
        "present black", "end 3", "present black", "msg 15",
        "msg 16", "msg 17", "present black", "msg 18", "msg 19", "start 4",
        "present 4", "present 4",
        "present black", "end 4", "present black", "msg 20",
        "msg 66",
    };
    EXPECT_EQ(Events(run), expected);
    EXPECT_FALSE(Kit::SyncFrame(0)) << "the loop asks the frame to quit";
    EXPECT_TRUE(kit::States().alphaTest);
    EXPECT_FALSE(kit::States().filter);
    EXPECT_EQ(kit::States().blending, 1);
}

TEST_F(SceneLoop, ASceneWithoutATaskRunsTwoPassesPerTurnUntilClosed) {
    const gametest::GameRun run = RunGame("4 close\n", {});
    const Log expected = {
        "msg 4",  "msg 2",
        "msg 11", "msg 12", "present black", "msg 13", "msg 14", "present black", "msg 15",
        "msg 11", "msg 12", "present black", "msg 13", "msg 14", "present black", "msg 15",
        "msg 11", "msg 12", "msg 15",  // closed in the loading pass: the scene goes no further
        "msg 66",
    };
    EXPECT_EQ(Events(run), expected);
}

// Closing the window at any frame ends the game: the running scene's exit message, then the
// system's end, and nothing starts or is shown after the close.
TEST_F(SceneLoop, ClosingTheWindowAtAnyFrameEndsTheGame) {
    // Frames: 0 title loading pass, 1-3 title, 4-5 its drain, 6 stage select loading pass,
    // 7-9 stage select, 10-11 its drain, then the title again from 12.
    for (int close = 0; close <= 14; ++close) {
        SCOPED_TRACE("closed at frame " + std::to_string(close));
        const gametest::GameRun run =
            RunGame(std::to_string(close) + " close\n",
                    {{SceneTitle, 3, SceneStageSelect, {}}, {SceneStageSelect, 3, SceneTitle, {}}});
        const auto closeAt = std::find(run.log.begin(), run.log.end(), "frame " + std::to_string(close));
        ASSERT_NE(closeAt, run.log.end());
        Log after;
        for (auto it = closeAt + 1; it != run.log.end(); ++it) {
            ASSERT_EQ(it->rfind("present", 0), std::string::npos) << *it;
            ASSERT_EQ(it->rfind("start", 0), std::string::npos) << *it;
            ASSERT_EQ(it->rfind("frame", 0), std::string::npos) << *it;
            if (it->rfind("msg", 0) == 0) after.push_back(*it);
        }
        const bool inStageSelect = close >= 6 && close <= 11;
        EXPECT_EQ(after, (Log{inStageSelect ? "msg 20" : "msg 15", "msg 66"}));
        const auto starts = std::count_if(run.log.begin(), run.log.end(), [](auto& l) { return l.rfind("start", 0) == 0; });
        const auto ends = std::count_if(run.log.begin(), run.log.end(), [](auto& l) { return l.rfind("end", 0) == 0; });
        EXPECT_EQ(starts, ends);
    }
}

TEST_F(SceneLoop, SceneCodesAndTheLoopsOwnValues) {
    const struct {
        std::int32_t scene;
        std::int32_t first;
    } cases[] = {{SceneDebugMenu, 0}, {SceneGameDmy, 6}, {SceneTitle, 11}, {SceneStageSelect, 16},
                 {SceneMain, 21},     {11, 26},          {12, 0},          {13, 36},
                 {SceneQuit, 0},      {SceneConfig, 41}, {SceneIroiro, 46}, {SceneKaisou, 51},
                 {SceneRank, 56},     {SceneSound, 61}};
    for (const auto& c : cases) EXPECT_EQ(SceneFirstCode(c.scene), c.first) << c.scene;
}

TEST_F(SceneLoop, TheDebugMenuSceneRunsAPassPerTurnUntilZIsHeld) {
    int titles = 0;
    const auto title = [&titles](int) {
        // The first title acts as a debug command would; the second quits.
        if (++titles == 1) {
            ReturnToDebugMenu = 1;
            NextScene = SceneDebugMenu;
        }
    };
    const gametest::GameRun run = RunGame("5 keydown 0x2C\n", {{SceneTitle, 1, SceneQuit, title}});
    const Log expected = {
        "msg 4",  "msg 2",
        "msg 11", "msg 12", "present black", "msg 13", "msg 14", "start 3", "present 3",
        "present black", "end 3", "present black", "msg 15",
        // the menu's passes: Z is down from the second
        "present black", "present black",
        "msg 11", "msg 12", "present black", "msg 13", "msg 14", "start 3", "present 3",
        "present black", "end 3", "present black", "msg 15",
        "msg 66",
    };
    EXPECT_EQ(Events(run), expected);
    EXPECT_EQ(ReturnToDebugMenu, 0);
}

// What the title's first update finds in the run list: the frame task, made on the system's
// start, resident and immune to pause in phases 0 and 31; the scene's task, made on the
// scene's run message, in the scene phase, in the group of that message and neither.
TEST_F(SceneLoop, TheFrameTaskAndASceneTaskAsTheirProcessesRecordThem) {
    struct Seen {
        std::uint32_t mask;
        std::int32_t priority, creationCode, group;
        bool resident, pausable;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    RunGame("", {{SceneTitle, 1, SceneQuit, [&](int) {
                      const auto* context = zql::schedule::GetDaemon()->Context();
                      for (const auto* p = context->FirstProcess(); p != nullptr; p = p->NextInRun())
                          seen.push_back({p->PhaseMask(), p->Priority(), p->CreationCode(), p->Group(),
                                          p->IsResident(), p->IsPausable()});
                  }}});
    const std::vector<Seen> expected = {
        {0x80000001u, 0, 2, 2, true, false},
        {0x10000u, 0, 14, 14, false, true},
    };
    EXPECT_EQ(seen, expected);
}

// A save cut short by a killed process leaves its temporary file; the next start removes it
// before the first scene.
TEST_F(SceneLoop, TheStartRemovesTemporariesOfSavesCutShort) {
    testsupport::ScratchFolder folder;
    folder.Enter("sceneloop");
    std::filesystem::create_directories("savedata");
    const char* temporary = "savedata/flagS.dat.4242-0.tmp";
    std::ofstream(temporary) << "cut short";
    bool leftAtFirstScene = true;
    RunGame("", {{SceneTitle, 1, SceneQuit, [&](int) { leftAtFirstScene = std::filesystem::exists(temporary); }}});
    EXPECT_FALSE(leftAtFirstScene);
    folder.Leave();
}

}  // namespace
