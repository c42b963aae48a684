// The in-stage scene's frame flow: intro, pause menu, keys, the end of a try and the states
// that leave, retry and clear.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/Kit.h"
#include "kit/Headless.h"
#include "formats/mapfile/MapFileIo.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/View.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StoryStart.h"
#include "tests/game/scene/SceneStepper.h"
#include "tests/stage/support/MapBuilder.h"

namespace scenetest {
namespace {

using stagetest::Layer;
using stagetest::MapBuilder;

// Key code passed to Key() to open and close the pause menu.
constexpr int kEsc = 1;

// A columns x rows map with a floor of block 2 on the bottom row and Nelet ('N', object 11) at
// column 2 of row rows minus 4. That is row 8 on the default 12-row map and row 20 on a 24-row
// one.
MapBuilder Stage(int columns = 16, int rows = 12) {
    std::vector<std::string> floor(std::size_t(rows), "");
    floor.back() = std::string(std::size_t(columns), '#');
    std::vector<std::string> objects(std::size_t(rows) - 3, "");
    objects.back() = "..N";
    return MapBuilder(columns, rows).Legend('N', 11).Legend('#', 2).Draw(Layer::Block, floor).Draw(Layer::Object, objects);
}

using SceneFlow = StoryStageTest;

// The intro counter moves two per frame, 154 after 77 frames while falling, then turns and is at
// 26 rising 64 frames later. A click jumps it to 442, and play begins 39 frames after that. The
// cursor is then warped to the stage's start place, and all ten history slots are filled with it.
TEST_F(SceneFlow, IntroPulsesUntilAClickAndPlayBeginsOnThe39thFrameAfterIt) {
    Stage().Cursor(100, 200).Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    CTaskMain& scene = stage.Scene();
    stage.Step(77);
    EXPECT_EQ(scene.introCounter, 154);
    EXPECT_EQ(scene.ViewMode, CTaskMain::IntroFalling);
    stage.Step(64);
    EXPECT_EQ(scene.introCounter, 26);
    EXPECT_EQ(scene.ViewMode, CTaskMain::IntroRising);

    stage.Click(300, 300).Step();
    EXPECT_EQ(scene.introCounter, 442);
    EXPECT_EQ(stage.StepUntil([&] { return scene.ViewMode == CTaskMain::Play; }), 39);
    EXPECT_TRUE(View.StageRunning);
    EXPECT_EQ(stage.Warps().back(), std::make_pair(100, 200));
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(View.CursorHistoryX[i], 100.0f);
        EXPECT_EQ(View.CursorHistoryY[i], 200.0f);
    }
}

// The camera starts at (0, 580). A cursor in the top-right corner moves it 5 pixels per frame on
// each axis, 50 over 10 frames, and the bottom-left corner moves it back 20 over 4. Esc restores
// the start view without leaving the intro.
TEST_F(SceneFlow, IntroScrollsAtTheEdgesAndEscReturnsToTheStartView) {
    Stage(32, 24).Write("data/mainmap/t.bin");  // Nelet low on the map: the camera starts at y 580
    SceneStepper stage("data/mainmap/t.bin");
    ASSERT_EQ(View.CameraY, 580.0f);
    stage.MoveTo(620, 20).Step(10);
    EXPECT_EQ(View.CameraX, 50.0f);
    EXPECT_EQ(View.CameraY, 530.0f);
    stage.MoveTo(10, 460).Step(4);
    EXPECT_EQ(View.CameraX, 30.0f);
    EXPECT_EQ(View.CameraY, 550.0f);
    stage.Key(kEsc).Step();
    EXPECT_EQ(View.CameraX, 0.0f);
    EXPECT_EQ(View.CameraY, 580.0f);
    EXPECT_EQ(stage.Scene().ViewMode == CTaskMain::IntroRising || stage.Scene().ViewMode == CTaskMain::IntroFalling,
              true);
}

// Each item is a box 100 pixels wide spanning y 135 to 235 with both edges included. Retry covers
// x 35 to 135, so 34 and 136 miss it; the select, look-around, title and resume items start at
// 144, 253, 362 and 471. Y 134 and 236 miss every item.
TEST_F(SceneFlow, PauseMenuHitBoxes) {
    enum Outcome { Nothing, Retry, ToSelect, LookAround, ToTitle, Resume };
    const struct {
        int x, y;
        Outcome outcome;
    } cases[] = {
        {35, 135, Retry},      {135, 235, Retry},   {34, 180, Nothing},  {136, 180, Nothing},
        {144, 180, ToSelect},  {244, 235, ToSelect}, {253, 135, LookAround}, {362, 180, ToTitle},
        {471, 180, Resume},    {571, 235, Resume},  {300, 134, Nothing}, {300, 236, Nothing},
    };
    Stage().Write("data/mainmap/t.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro().Key(kEsc).Step();
        ASSERT_EQ(stage.Scene().ViewMode, CTaskMain::PauseMenu);
        EXPECT_FALSE(View.StageRunning);
        stage.Click(c.x, c.y).Step();
        const CTaskMain& scene = stage.Scene();
        switch (c.outcome) {
            case Nothing: EXPECT_EQ(scene.MainState, 0); EXPECT_EQ(scene.ViewMode, CTaskMain::PauseMenu); break;
            case Retry: EXPECT_EQ(scene.MainState, CTaskMain::Retry); break;
            case ToSelect: EXPECT_EQ(scene.MainState, CTaskMain::LeavingToSelect); break;
            case LookAround: EXPECT_EQ(scene.ViewMode, CTaskMain::LookAround); break;
            case ToTitle: EXPECT_EQ(scene.MainState, CTaskMain::LeavingToTitle); break;
            case Resume:
                EXPECT_EQ(scene.ViewMode, CTaskMain::Play);
                EXPECT_TRUE(View.StageRunning);
                break;
        }
    }
}

// Sound slot 3 must start once when a new item comes under the cursor, not again while the cursor
// moves within it. Moving off every item sets pauseHover to 0.
TEST_F(SceneFlow, PauseHoverPlaysOnceForEachNewItem) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro().MoveTo(300, 50).Key(kEsc).Step();
    const auto hoverSounds = [&] {
        int n = 0;
        for (const auto& start : stage.SoundLog()) n += start.slot == 3;
        return n;
    };
    const int before = hoverSounds();
    stage.MoveTo(300, 180).Step();
    EXPECT_EQ(stage.Scene().pauseHover, 3);
    EXPECT_EQ(hoverSounds(), before + 1);
    stage.MoveTo(310, 190).Step(3);
    EXPECT_EQ(hoverSounds(), before + 1);
    stage.MoveTo(400, 190).Step();
    EXPECT_EQ(stage.Scene().pauseHover, 4);
    EXPECT_TRUE(stage.Playing(3));
    stage.MoveTo(400, 300).Step();
    EXPECT_EQ(stage.Scene().pauseHover, 0);
}

// A right click opens the menu and keeps the cursor place. In look-around, the right edge scrolls
// the camera 5 pixels per frame, 15 over three frames. Esc goes back to the menu and restores the
// saved camera. A second right click resumes play and warps the cursor back to (200, 300).
TEST_F(SceneFlow, PauseClosesWithEscOrRightClickAndLookAroundReturnsToTheMenu) {
    Stage(32, 24).Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro().MoveTo(200, 300).Step();
    stage.RightClick().Step();
    ASSERT_EQ(stage.Scene().ViewMode, CTaskMain::PauseMenu);
    EXPECT_EQ(stage.Scene().savedCursorX, 200.0f);
    stage.Click(300, 180).Step();
    ASSERT_EQ(stage.Scene().ViewMode, CTaskMain::LookAround);
    stage.MoveTo(630, 200).Step(3);
    EXPECT_EQ(View.CameraX, View.SavedCameraX + 15.0f);
    stage.Key(kEsc).Step();
    EXPECT_EQ(stage.Scene().ViewMode, CTaskMain::PauseMenu);
    EXPECT_EQ(View.CameraX, View.SavedCameraX);
    stage.Step().RightClick().Step();
    EXPECT_EQ(stage.Scene().ViewMode, CTaskMain::Play);
    EXPECT_EQ(stage.Warps().back(), std::make_pair(200, 300));
}

// Key codes 3, 4, 5 and 2 set the scene's rate and the kit's rate to 80, 100, 120 and 60. Each is
// checked after two frames.
TEST_F(SceneFlow, KeysOneToFourSetTheFrameRateOnce) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro();
    for (const auto& [key, rate] : {std::pair{3, 80}, {4, 100}, {5, 120}, {2, 60}}) {
        stage.Key(key).Step(2);
        EXPECT_EQ(stage.Scene().frameRate, rate);
        EXPECT_EQ(Kit::GetFrameRate(), rate);
    }
}

// Leaving to the select waits 15 black frames and leaving to the title waits 5. NextScene is
// unchanged during the wait and is set on the following frame. Both reset CurrentRecordIndex. Only
// the title also resets the world to 0 and turns StoryMode on. The scene ends three frames later.
TEST_F(SceneFlow, LeavingStatesWaitTheirFramesAndNameTheNextScene) {
    const struct {
        int itemX;
        int frames;
        std::int32_t next;
    } cases[] = {{194, 15, SceneStageSelect}, {412, 5, SceneTitle}};
    Stage().Write("data/mainmap/t.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        NextScene = SceneMain;
        CurrentWorld = 3;
        StoryMode = 0;
        CurrentRecordIndex = 12;
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro().Key(kEsc).Step().Click(c.itemX, 180).Step();
        stage.Step(c.frames);
        EXPECT_EQ(stage.Scene().stateCounter, c.frames);
        EXPECT_EQ(NextScene, SceneMain);
        EXPECT_TRUE(stage.Draws().empty());  // black frames
        stage.Step();
        EXPECT_EQ(NextScene, c.next);
        EXPECT_EQ(CurrentRecordIndex, 0);
        EXPECT_EQ(CurrentWorld, c.next == SceneTitle ? 0 : 3);
        EXPECT_EQ(StoryMode, c.next == SceneTitle ? 1 : 0);
        stage.Step(3);
        EXPECT_TRUE(stage.Ended());
    }
}

// The scene stays in Retry for 15 frames and rebuilds on the 16th. The intro starts over, the
// stage stops running, collected stars drop to 0, Nelet returns to x 80 (column 2 at 40 pixels)
// and sound slot 0 plays again.
TEST_F(SceneFlow, RetryRebuildsTheStageAfterFifteenFrames) {
    Stage(32, 12).Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro().Step(30);
    stage.Player().starsGot = 5;
    stage.Key(kEsc).Step().Click(85, 180).Step();
    ASSERT_EQ(stage.Scene().MainState, CTaskMain::Retry);
    stage.Step(15);
    EXPECT_EQ(stage.Scene().MainState, CTaskMain::Retry);
    stage.Step();
    EXPECT_EQ(stage.Scene().MainState, CTaskMain::Playing);
    EXPECT_EQ(stage.Scene().ViewMode, CTaskMain::IntroRising);
    EXPECT_EQ(stage.Scene().introCounter, 0);
    EXPECT_FALSE(View.StageRunning);
    EXPECT_EQ(stage.Player().starsGot, 0);
    EXPECT_EQ(stage.Player().x, 80.0f);
    EXPECT_EQ(stage.Scene().score, 2943);
    EXPECT_EQ(View.CursorHistoryX[0], 9999.0f);
    EXPECT_TRUE(stage.Playing(0));
}

// The first start walks the camera on while Nelet is more than 296 pixels from its left edge;
// a retry walks on while she is 296 or more, one step further when she lands on 296 exactly.
TEST_F(SceneFlow, ARetryPlacesTheCameraOneStepFurtherThanTheFirstStart) {
    MapBuilder(32, 12)
        .Legend('N', 11)
        .Legend('#', 2)
        .Draw(Layer::Block, {"", "", "", "", "", "", "", "", "", "", "", std::string(32, '#')})
        .Cell(Layer::Object, 8, 9, 11)
        .Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    // Nelet at column 8 is at x 320. The first start walks the camera on in 2-pixel steps until
    // the gap is 296, stopping at 24. A retry also walks on at a gap of exactly 296, so it stops
    // at 26.
    ASSERT_EQ(stage.Player().x, 320.0f);
    EXPECT_EQ(View.CameraX, 24.0f);
    EXPECT_EQ(View.SavedCameraX, 24.0f);
    stage.SkipIntro().Key(kEsc).Step().Click(85, 180).Step();
    ASSERT_EQ(stage.Scene().MainState, CTaskMain::Retry);
    stage.Step(16);
    ASSERT_EQ(stage.Scene().MainState, CTaskMain::Playing);
    ASSERT_EQ(stage.Player().x, 320.0f);
    EXPECT_EQ(View.CameraX, 26.0f);
    EXPECT_EQ(View.SavedCameraX, 26.0f);
}

// The clear's saves: the slot's star count (the stars collected plus one for the clear) or,
// after a boss, the slot's progress; then the record, with the stars collected.
class StageClearSaves : public StoryStageTest {
protected:
    // SetUp saves the save-slot globals and TearDown restores them, so this fixture's clears leave
    // the next test the same tables it would otherwise see.
    void SetUp() override {
        StoryStageTest::SetUp();
        slot_ = CurrentSlot;
        counts_ = StarCountTable;
        records_ = RecordTable;
        flags_ = SlotFlags;
        maxProgress_ = MaxProgress;
        recordIndex_ = CurrentRecordIndex;
        world_ = CurrentWorld;
    }
    void TearDown() override {
        CurrentSlot = slot_;
        StarCountTable = counts_;
        RecordTable = records_;
        SlotFlags = flags_;
        MaxProgress = maxProgress_;
        CurrentRecordIndex = recordIndex_;
        CurrentWorld = world_;
        StoryStageTest::TearDown();
    }

private:
    int slot_ = 0;
    StarCountArray counts_{};
    RecordArray records_{};
    SaveSlotFlags flags_{};
    std::int32_t maxProgress_ = 0;
    std::int32_t recordIndex_ = 0;
    std::int32_t world_ = 0;
};

// The names of the files moved into place in a watched folder, in order (every save is written
// beside its file and then moved over it).
std::vector<std::string> ReadMovedNames(int fd) {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0) names.emplace_back(event->name);
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A normal stage writes the slot's count file and then the record file. A boss stage writes the
// slot's flag file, then max progress, then the record. Two stars placed by '*' are collected, so
// the count at index 3 is 3.
TEST_F(StageClearSaves, TheCountOrProgressIsSavedBeforeTheRecord) {
    const struct {
        const char* path;
        bool boss;
        int recordIndex;  // of the record written
        std::vector<std::string> files;
    } cases[] = {
        {"data/mainmap/1-4.bin", false, 3, {FileName(CountFilePath(1)), FileName(RecordFilePath)}},
        {"data/bossmap/pellun.bin",
         true,
         64,
         {FileName(FlagFilePath(1)), FileName(MaxProgressFilePath), FileName(RecordFilePath)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::filesystem::remove_all("savedata");
        std::filesystem::create_directory("savedata");
        CurrentSlot = 1;
        StarCountTable = {};
        RecordTable = {};
        CurrentRecordIndex = c.boss ? 0 : 3;
        NextScene = SceneMain;
        MapBuilder map = Stage().Par(60).TimeLimit(200).Legend('*', 100).Draw(Layer::Object, {"", "", "", "*.*"});
        if (c.boss) map.Cell(Layer::Object, 12, 2, 50);
        map.Write(c.path);

        SceneStepper stage(c.path);
        stage.SkipIntro();
        CPlayer& player = stage.Player();
        player.starsGot = 2;
        player.timeLeft = 70;
        player.counter = c.boss ? 300 : 0;
        (c.boss ? player.bossKO : player.goal) = 1;
        // The boss is not beaten in play here, so the score is computed directly before the result
        // is shown.
        if (c.boss) stage.Scene().ComputeBossScore();  // as the beaten boss does
        stage.Step();
        if (c.boss) {
            stage.Click(300, 300).Step().Step(17);
        } else {
            stage.Click(300, 300).Step(3).Click(300, 300).Step();
        }
        ASSERT_EQ(stage.Scene().MainState, CTaskMain::StageClear);
        const std::int32_t score = stage.Scene().score, time = stage.Scene().resultTime;
        ASSERT_NE(score, NoRecord);

        // The watch starts only once the clear is reached, so it sees just the files moved into
        // place during the 16 frames that lead to the stage select.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, "savedata", IN_MOVED_TO), 0);
        stage.Step(16);
        ASSERT_EQ(NextScene, SceneStageSelect);
        EXPECT_EQ(ReadMovedNames(watch), c.files);
        ::close(watch);

        const auto records = DecodeRecords(*mapfile::ReadFileBytes(RecordFilePath));
        EXPECT_EQ(records[std::size_t(c.recordIndex)].score, score);
        EXPECT_EQ(records[std::size_t(c.recordIndex)].time, time);
        EXPECT_EQ(records[std::size_t(c.recordIndex)].stars, 2);
        if (!c.boss) {
            const auto counts = DecodeStarCounts(*mapfile::ReadFileBytes(CountFilePath(1)));
            EXPECT_EQ(counts[3], 3) << "the stars collected and one for the clear";
        }
    }
}

// Dying rises 2 pixels per frame, 42 over 21 frames, then falls. After 120 more frames the net
// change is -42 + 60 + 80 + 120 = +218, and the counter is 141. Five further frames leave y
// unchanged. A click at x 60 retries and one at x 560 leaves to the select.
TEST_F(SceneFlow, DeathFallAndItsButtons) {
    Stage().Write("data/mainmap/t.bin");
    for (const auto& [x, state] : {std::pair{60, int(CTaskMain::Retry)}, {560, int(CTaskMain::LeavingToSelect)}}) {
        SceneStepper stage("data/mainmap/t.bin");
        stage.SkipIntro();
        CPlayer& player = stage.Player();
        player.dead = 1;
        player.counter = 0;
        const float y0 = player.y;
        stage.Step(21);
        EXPECT_EQ(player.y, y0 - 42.0f);
        stage.Step(120);
        EXPECT_EQ(player.y, y0 - 42.0f + 60.0f + 80.0f + 120.0f);
        EXPECT_EQ(player.counter, 141);
        stage.Step(5);
        EXPECT_EQ(player.y, y0 + 218.0f);
        stage.Click(x, 300).Step();
        EXPECT_EQ(stage.Scene().MainState, state);
    }
}

// The first click skips the counter to 356, the end of the result build-up. The second click
// clears the stage, and a flag file then exists in savedata.
TEST_F(SceneFlow, GoalSkipsToTheResultThenClearsAndSaves) {
    Stage().Par(60).TimeLimit(200).Write("data/mainmap/1-1.bin");
    CurrentRecordIndex = 0;
    SceneStepper stage("data/mainmap/1-1.bin");
    stage.SkipIntro();
    CPlayer& player = stage.Player();
    player.goal = 1;
    player.counter = 0;
    player.timeLeft = 70;
    stage.Step();
    EXPECT_EQ(stage.Scene().score, 110);  // 10 ahead of par, and all (0 of 0) stars
    EXPECT_EQ(stage.Scene().resultTime, 70);
    stage.Click(300, 300).Step();
    EXPECT_EQ(player.counter, 356);
    stage.Step(2).Click(300, 300).Step();
    EXPECT_EQ(stage.Scene().MainState, CTaskMain::StageClear);
    stage.Step(16);
    EXPECT_EQ(NextScene, SceneStageSelect);
    EXPECT_TRUE(std::filesystem::exists("savedata/flagS.dat"));
}

// In lesson mode a full clear reaches the stage select without ever creating the savedata folder.
TEST_F(SceneFlow, LessonModeSavesNothing) {
    Stage().Write("editmap/lesson.bin");
    LessonMode = 1;
    SceneStepper stage("editmap/lesson.bin");
    stage.SkipIntro();
    stage.Player().goal = 1;
    stage.Click(300, 300).Step(3).Click(300, 300).Step().Step(16);
    EXPECT_EQ(NextScene, SceneStageSelect);
    EXPECT_FALSE(std::filesystem::exists("savedata"));
}

// A beaten boss leads through the world clear; the story scenes run through the installed
// starter, and without one the scene goes on as after a refusal.
TEST_F(SceneFlow, WorldClearStartsTheStoryScenesInOrder) {
    const struct {
        int bossKind;
        std::uint8_t storyMode;
        std::vector<std::string> scenes;
        std::int32_t next;
    } cases[] = {
        {50, 1, {"W1Clear.as"}, SceneStageSelect},
        {140, 1, {"W7Clear.as"}, SceneStageSelect},
        {54, 1, {}, SceneStageSelect},
        {134, 1, {"W8Clear.as", "Staffroll.as"}, SceneTitle},
        {134, 0, {"W8Clear.as", "Staffroll.as"}, SceneStageSelect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bossKind << " story " << int(c.storyMode));
        Stage().Cell(Layer::Object, 12, 2, c.bossKind).Write("data/bossmap/boss.bin");
        StoryMode = c.storyMode;
        NextScene = SceneMain;
        std::vector<std::string> started;
        int running = 0;  // frames the started scene still runs
        // The start callback records the file and marks the scene as running for three frames. The
        // second callback reports done once that count reaches zero, so each story scene holds the
        // clear for a few frames.
        SetStoryStarter({[&](const char* file) {
                             started.push_back(file);
                             running = 3;
                             return true;
                         },
                         [&] { return running == 0 || --running == 0; }});
        SceneStepper stage("data/bossmap/boss.bin");
        stage.SkipIntro();
        stage.Player().bossKO = 1;
        stage.Player().counter = 0;
        stage.Click(300, 300).Step();
        // For a boss, the click skips the counter to 278, where the boss result shows in full.
        EXPECT_EQ(stage.Player().counter, 278);
        stage.Step(2).Click(300, 300).Step();
        ASSERT_EQ(stage.Scene().MainState, CTaskMain::WorldClear);
        stage.Step(15);
        // No story scene starts within the first 15 frames of the world clear. Boss 54 starts none
        // at all, and 134 starts two in order, then leads to the title only when story mode is on.
        EXPECT_TRUE(started.empty());
        stage.StepUntil([&] { return stage.Ended(); }, 200);
        EXPECT_EQ(started, c.scenes);
        EXPECT_EQ(NextScene, c.next);
    }
}

// With no starter installed the world clear waits until its counter reaches 210, then turns into
// the stage clear on the next frame.
TEST_F(SceneFlow, WorldClearGoesOnWhenTheStartIsRefused) {
    Stage().Cell(Layer::Object, 12, 2, 50).Write("data/bossmap/boss.bin");
    SceneStepper stage("data/bossmap/boss.bin");
    stage.SkipIntro();
    stage.Player().bossKO = 1;
    stage.Player().counter = 300;
    stage.Click(300, 300).Step();
    ASSERT_EQ(stage.Scene().MainState, CTaskMain::WorldClear);
    stage.Step(16);
    EXPECT_EQ(stage.Scene().stateCounter, 210);
    stage.Step();
    EXPECT_EQ(stage.Scene().MainState, CTaskMain::StageClear);
    EXPECT_EQ(kit::headless::Captions().back(), "Sorvin and Nelet V1.11b");
}

// A knock-out while control is off gives control back, and the test expects sound slot 15 not to
// be playing afterwards.
TEST_F(SceneFlow, KnockOutDuringATimeStopEndsTheStop) {
    Stage().Cell(Layer::Object, 12, 2, 60).Write("data/bossmap/vek.bin");
    SceneStepper stage("data/bossmap/vek.bin");
    stage.SkipIntro();
    stage.Player().control = 0;
    stage.Scene().PlaySe(13);
    stage.Player().bossKO = 1;
    stage.Step();
    EXPECT_EQ(stage.Player().control, 1);
    EXPECT_FALSE(stage.Playing(15));
}

// With a 10-second limit the warning on slot 29 plays from the first frame and through the pause
// menu, and stops once the goal ends the try. An untimed stage never plays it, even with little
// time left.
TEST_F(SceneFlow, TimeLowWarningRunsFromTenSecondsUntilTheTryEnds) {
    Stage().TimeLimit(10).Write("data/mainmap/t.bin");
    {
        SceneStepper stage("data/mainmap/t.bin");
        stage.Step();
        EXPECT_TRUE(stage.Playing(29));
        stage.SkipIntro().Key(kEsc).Step(3);
        EXPECT_TRUE(stage.Playing(29));  // on through the pause menu
        stage.Key(kEsc).Step();
        stage.Player().goal = 1;
        stage.Step();
        EXPECT_FALSE(stage.Playing(29));
    }

    Stage().TimeLimit(0).Write("data/mainmap/free.bin");
    SceneStepper untimed("data/mainmap/free.bin");
    untimed.Player().timeLeft = 3;
    untimed.Step(5);
    EXPECT_FALSE(untimed.Playing(29));
}

// The cursor is warped back inside the window, y at most 479 and x at least 0. With control off,
// the doll stays at its last place (250, 250), and a caught doll cannot open the menu with a right
// click.
TEST_F(SceneFlow, CursorIsPulledBackIntoTheWindowAndHeldWhileTheClockStops) {
    Stage().Write("data/mainmap/t.bin");
    SceneStepper stage("data/mainmap/t.bin");
    stage.SkipIntro().MoveTo(100, 500).Step();
    EXPECT_EQ(stage.Warps().back(), std::make_pair(100, 479));
    stage.MoveTo(-20, 200).Step();
    EXPECT_EQ(stage.Warps().back(), std::make_pair(0, 200));

    stage.MoveTo(250, 250).Step();
    stage.Player().control = 0;
    stage.MoveTo(400, 100).Step();
    // The doll stays at the held place: clicks and drawing use it.
    const auto dolls = stage.Draws("tassik");
    ASSERT_FALSE(dolls.empty());
    EXPECT_EQ(dolls[0].dst.x, 250.0f);
    EXPECT_EQ(dolls[0].dst.y, 250.0f);
    // A caught doll with the clock stopped cannot open the menu.
    stage.Player().dollCaught = 1;
    stage.RightClick().Step();
    EXPECT_EQ(stage.Scene().ViewMode, CTaskMain::Play);
}

}  // namespace
}  // namespace scenetest
