// The scenes reached from the debug menu, run headless through the game's main hook: the
// placeholder scenes, the dummy game scene, and the debug-menu scene itself with its entries
// drawn in the system glyph font and driven from the keyboard.

#include "GameHarness.h"
#include "tests/game/GameStateTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/Headless.h"
#include "kit/KitCore.h"
#include "kit/KitHooks.h"
#include "kit/Trace.h"
#include "kit/render/DrawLog.h"
#include "kit/render/Picture.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/MasterVolume.h"
#include "source/schedule/SceneLoop.h"
#include "source/schedule/sys/_sys_interface.h"
#include "source/task/DebugEntries.h"
#include "source/task/PlaceholderScenes.h"
#include "zql/debug/Menu.h"
#include "zql/debug/MenuInput.h"
#include "tools/image/LfdWriter.h"
#include "tools/image/TgaWriter.h"
#include "zql/schedule/Process.h"

namespace {

class PlaceholderScenes : public gametest::GameStateTest {};
class DummyGameScene : public gametest::GameStateTest {};
class DebugMenuScene : public gametest::GameStateTest {};

namespace fs = std::filesystem;

// Runs GameMain on the headless kit; `onFrame` sees every frame's start, numbered from 0.
void RunHeadless(const std::string& script, const std::function<void(int frame)>& onFrame) {
    kit::ResetCore();
    kit::headless::Settings settings;
    std::string error;
    ASSERT_TRUE(kit::ParseInputScript(script, settings.script, error)) << error;
    kit::headless::Install(std::move(settings));
    kit::AddFrameHook([&onFrame, frame = 0](double) mutable { onFrame(frame++); });
    SetSystemMixer(std::make_unique<gametest::NoMixer>());
    ASSERT_TRUE(GameInit());
    GameMain();
}

// A stand-in for a scene the test does not look into: it names the scene to end on and ends.
class EndingScene final : public zql::schedule::CFunction {
public:
    explicit EndingScene(std::vector<std::string>& log) : log_(log) {}
    void Update(std::uint32_t phaseBit) override {
        if (phaseBit != PhaseScene) return;
        log_.push_back("title, returning " + std::to_string(ReturnToDebugMenu));
        NextScene = SceneQuit;
        GetProcess()->Kill(1);
    }

private:
    std::vector<std::string>& log_;
};

struct Placeholder {
    std::int32_t scene;
    const char* trace;
    std::function<bool()> live;
};

TEST_F(PlaceholderScenes, ADoubleClickLeavesForTheTitleOrBackToTheDebugMenu) {
    const Placeholder scenes[] = {
        {SceneConfig, "Config\n", [] { return CTaskConfig::Current != nullptr; }},
        {SceneIroiro, "Iroiro\n", [] { return CTaskIroiro::Current != nullptr; }},
        {SceneKaisou, "Kaisou\n", [] { return CTaskKaisou::Current != nullptr; }},
        {SceneSound, "Sound\n", [] { return CTaskSound::Current != nullptr; }},
    };
    // A single click at frame 20, a double click at frame 40.
    const std::string input = "20 press left\n21 release left\n40 dclick left\n41 release left\n300 close\n";
    kit::SetTraceEnabled(true);
    for (const Placeholder& p : scenes) {
        for (const bool fromMenu : {false, true}) {
            SCOPED_TRACE(std::string(p.trace) + (fromMenu ? " from the debug menu" : " from the start"));
            FirstScene = fromMenu ? SceneDebugMenu : p.scene;
            const std::int32_t after = fromMenu ? SceneDebugMenu : SceneTitle;
            std::map<int, std::int32_t> next;
            bool liveBeforeDoubleClick = false, visited = false;
            ::testing::internal::CaptureStdout();
            RunHeadless(input, [&](int frame) {
                next[frame] = NextScene;
                if (frame == 39) liveBeforeDoubleClick = p.live();
                if (fromMenu && frame == 1) DebugRunScene(p.scene);
                if (NextScene == p.scene) visited = true;
                if (visited && NextScene == after) NextScene = SceneQuit;
            });
            const std::string traced = ::testing::internal::GetCapturedStdout();
            EXPECT_TRUE(liveBeforeDoubleClick);
            EXPECT_EQ(next[39], p.scene) << "a single click does nothing";
            EXPECT_EQ(next[40], p.scene);
            EXPECT_EQ(next[41], after) << "the scene ends in the frame that sees the double click";
            EXPECT_FALSE(p.live());
            EXPECT_NE(traced.find(p.trace), std::string::npos);
        }
    }
    kit::SetTraceEnabled(false);
}

TEST_F(DummyGameScene, RunsUntilTheWindowIsClosed) {
    FirstScene = SceneGameDmy;
    std::map<int, std::int32_t> next;
    RunHeadless("100 close\n", [&](int frame) { next[frame] = NextScene; });
    EXPECT_EQ(next[99], SceneGameDmy);
    EXPECT_EQ(NextScene, SceneQuit);
    EXPECT_EQ(kit::headless::PresentedFrames(), 100);
}

// A program folder with a system glyph font whose printable ASCII characters are all one
// white 6 x 14 cell.
void WriteGlyphFont(const fs::path& root) {
    fs::create_directories(root / "data" / "font");
    LfdFont font;
    font.fontSize = 14;
    font.sheetWidth = 16;
    font.sheetHeight = 16;
    font.sheetNames = {"font0"};
    font.codeMap.fill(kNoGlyph);
    for (int c = 0x21; c < 0x7F; ++c) font.codeMap[static_cast<std::size_t>(c)] = 0;
    font.records = {GlyphRecord{0, 0, 8, 0, 0, 0, 6, 14}};
    std::string error;
    const auto lfd = EncodeLfd(font, &error);
    ASSERT_TRUE(lfd.has_value()) << error;
    std::ofstream(root / "data" / "font" / "font.lfd", std::ios::binary)
        .write(reinterpret_cast<const char*>(lfd->data()), static_cast<std::streamsize>(lfd->size()));
    kit::Picture sheet;
    sheet.width = 16;
    sheet.height = 16;
    sheet.argb.assign(256, 0xFFFFFFFFu);
    const auto tga = EncodeTga(sheet);
    std::ofstream(root / "data" / "font" / "font0.tga", std::ios::binary)
        .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
}

// The fills of one frame (quads of the white texel), and the pixel inside the first
// character of the first row.
struct MenuFrame {
    std::vector<kit::LoggedQuad> fills;
    std::uint32_t firstCharacter = 0;
};

bool SameRect(const kit::Rect& a, const kit::Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

MenuFrame Snapshot() {
    MenuFrame frame;
    frame.fills = kit::DrawLog();
    frame.firstCharacter = kit::Frame().color[50 * 640 + 46];
    return frame;
}

const kit::LoggedQuad* FillOfColour(const MenuFrame& frame, std::uint32_t argb, std::size_t nth = 0) {
    for (const kit::LoggedQuad& q : frame.fills) {
        if (q.colour == argb && nth-- == 0) return &q;
    }
    return nullptr;
}

TEST_F(DebugMenuScene, KeysWalkTheMenuOnScreenAndACommandRunsItsScene) {
    const fs::path root = fs::path(::testing::TempDir()) / "debug-menu-scene";
    fs::remove_all(root);
    WriteGlyphFont(root);
    fs::current_path(root);
    zql::debug::CMenuSystem::GetRoot().DeleteAll();
    FirstScene = SceneDebugMenu;
    DebugMenuRegistered = true;
    std::vector<std::string> log;
    SetSceneTask(SceneTitle, [&log] { return std::make_unique<EndingScene>(log); });
    kit::EnableDrawLog(true);
    std::map<int, MenuFrame> frames;
    // Down to "Part", Enter into it, Enter into "Title", Enter on its "Run"; Z is never held.
    const std::string input =
        "5 keydown 0xD0\n6 keyup 0xD0\n10 keydown 0x1C\n11 keyup 0x1C\n15 keydown 0x1C\n16 keyup 0x1C\n"
        "20 keydown 0x1C\n21 keyup 0x1C\n200 close\n";
    RunHeadless(input, [&](int frame) {
        frames[frame - 1] = Snapshot();
        kit::ClearDrawLog();
    });
    kit::EnableDrawLog(false);

    // Rows are 7 pixels a character and 14 high: names up to "Volume" (42), values
    // "12345678" (56), so the root's rows are 108 wide and its panel 116.
    constexpr std::uint32_t kCursor = 0xC0008080u, kCursorEntered = 0xC0404040u, kPanel = 0xD0010101u;
    const MenuFrame& first = frames[2];
    EXPECT_EQ(first.firstCharacter, 0xFFFFFF00u) << "the cursor row's text is yellow";
    ASSERT_NE(FillOfColour(first, kPanel), nullptr);
    EXPECT_TRUE(SameRect(FillOfColour(first, kPanel)->dst, kit::Rect{40, 40, 116, 3 * 15 + 7}));
    ASSERT_NE(FillOfColour(first, kCursor), nullptr);
    EXPECT_TRUE(SameRect(FillOfColour(first, kCursor)->dst, kit::Rect{44, 43, 108, 14}));

    const MenuFrame& down = frames[8];
    EXPECT_EQ(down.firstCharacter, 0xFFC0C0C0u) << "other rows' texts are grey";
    ASSERT_NE(FillOfColour(down, kCursor), nullptr);
    EXPECT_EQ(FillOfColour(down, kCursor)->dst.y, 58);

    // Inside "Part": its panel opens beside the root's row, whose bar shows it entered.
    const MenuFrame& inside = frames[13];
    ASSERT_NE(FillOfColour(inside, kCursorEntered), nullptr);
    EXPECT_EQ(FillOfColour(inside, kCursorEntered)->dst.y, 58);
    ASSERT_NE(FillOfColour(inside, kCursor), nullptr);
    EXPECT_EQ(FillOfColour(inside, kCursor)->dst.x, 44 + 116 + 4);
    EXPECT_EQ(FillOfColour(inside, kCursor)->dst.y, 58 + 3);

    EXPECT_EQ(log, (std::vector<std::string>{"title, returning 1"}));
}

// Records, in each of its updates, whether a story scene still exists; quits after a few.
class StoryWatchingScene final : public zql::schedule::CFunction {
public:
    explicit StoryWatchingScene(std::vector<bool>& storyLive) : storyLive_(storyLive) {}
    void Update(std::uint32_t phaseBit) override {
        if (phaseBit != PhaseScene) return;
        storyLive_.push_back(!IsAdvFinished());
        if (storyLive_.size() < 5) return;
        NextScene = SceneQuit;
        GetProcess()->Kill(1);
    }

private:
    std::vector<bool>& storyLive_;
};

TEST_F(DebugMenuScene, AStoryStartedFromTheMenuEndsWhenTheMenuSceneIsLeft) {
    const fs::path previous = fs::current_path();
    const fs::path root = fs::path(::testing::TempDir()) / "debug-menu-story";
    fs::remove_all(root);
    WriteGlyphFont(root);
    fs::create_directories(root / "data" / "script");
    std::ofstream(root / "data" / "script" / "forever.as") << "void main() { while (true) suspend(); }\n";
    fs::current_path(root);
    zql::debug::CMenuSystem::GetRoot().DeleteAll();
    // The menu's buttons all up, whatever ran before: no command fires in this run.
    zql::debug::FeedMenuButtons({}, 0.0f);
    zql::debug::FeedMenuButtons({}, 0.0f);
    FirstScene = SceneDebugMenu;
    DebugMenuRegistered = true;
    std::vector<bool> storyLive;
    SetSceneTask(SceneTitle, [&storyLive] { return std::make_unique<StoryWatchingScene>(storyLive); });
    std::map<int, bool> liveInMenu;
    // The run list's entry is entered in frame 5 (as its Enter would); Z is held from frame
    // 20 on: back to the title.
    RunHeadless("20 keydown 0x2C\n", [&](int frame) {
        if (frame == 5) StartAdvFromList("forever.as");
        if (NextScene == SceneDebugMenu) liveInMenu[frame] = !IsAdvFinished();
    });
    EXPECT_TRUE(liveInMenu[15]) << "the story runs over the menu";
    EXPECT_EQ(storyLive, std::vector<bool>(5, false)) << "and not over the title";
    EXPECT_EQ(CTaskAdv::Current, nullptr);

    FirstScene = SceneTitle;
    DebugMenuRegistered = false;
    SetSceneTask(SceneTitle, nullptr);
    zql::debug::CMenuSystem::GetRoot().DeleteAll();
    fs::current_path(previous);
}

}  // namespace
