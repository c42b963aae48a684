/*
 * Builds a headless test harness for the shell scenes. ShellTest::SetUp enters a scratch folder,
 * writes small grey sheets, tones and a one-glyph font there, and resets the mode globals. Each
 * ShellStepper constructor resets the kit core, installs the headless backend with a draw log and
 * a silent mixer, starts the game, loads the system font and hangs the frame task and the scene
 * task on the schedule daemon. Step runs one schedule pass per frame and keeps that frame's logs,
 * and the destructor undoes the setup unless the stepper was moved from. FakeStories reaches the
 * story starter's captureless lambdas through one file-scoped pointer.
 */
#include "tests/game/shell/ShellStepper.h"

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/render/FontSprite2D.h"
#include "kit/SystemMixer.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/MasterVolume.h"
#include "source/schedule/SceneLoop.h"
#include "source/schedule/sys/_sys_interface.h"
#include "source/task/InputGlobals.h"
#include "source/task/Records.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageSelect.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StoryStart.h"
#include "source/task/TaskSystem.h"
#include "source/task/Title.h"
#include "tests/game/AssetWriter.h"
#include "tests/game/NoMixer.h"
#include "tests/stage/support/MapBuilder.h"
#include "tools/image/LfdWriter.h"
#include "tools/image/TgaWriter.h"
#include "zql/schedule/Schedule.h"
#include "zql/schedule/ScheduleContext.h"

namespace shelltest {

namespace {

// Pairs a sheet's file path with the entry name written into it; Draws(entry) matches quads by
// that entry name.
struct SheetName {
    const char* file;
    const char* entry;
};

// Each pair becomes an 8x8 grey sheet through WriteAssets. The entry name need not match the file
// name: StageSelect_Parts.lag holds StSl_Parts, and tests pass that name to Draws.
constexpr SheetName kSheets[] = {
    {"Title.lag", "Title"},
    {"tembrisk.lag", "tembrisk"},
    {"tassik.lag", "tassik"},
    {"black.lag", "black"},
    {"stageselect.lag", "stageselect"},
    {"stageselect_1.lag", "stageselect_1"},
    {"stageselect_2.lag", "stageselect_2"},
    {"stageselect_3.lag", "stageselect_3"},
    {"stageselect_4.lag", "stageselect_4"},
    {"stageselect_5.lag", "stageselect_5"},
    {"stageselect_6.lag", "stageselect_6"},
    {"stageselect_7.lag", "stageselect_7"},
    {"stageselect_8.lag", "stageselect_8"},
    {"StageSelect_Parts.lag", "StSl_Parts"},
    {"submenu.lag", "submenu"},
    {"result/result.lag", "result"},
};

// Each of these names is written as a tone by WriteTones when a fixture starts.
constexpr const char* kSounds[] = {"SNS001.ogg", "SNS014.ogg", "SNBS01.ogg", "SNS002.ogg", "SNS003.ogg"};

// The system font and the title's large font: one sheet with a glyph for '0', enough for the
// scenes' texts to be queued and seen in the draw log.
void WriteFonts() {
    // The same font fills both font files. It holds one 16x16 sheet, and only '0' has a glyph.
    LfdFont font;
    font.fontSize = 16;
    font.sheetWidth = 16;
    font.sheetHeight = 16;
    font.sheetNames = {"shellfont0"};
    // 256 pixels make the 16x16 sheet, all opaque white.
    font.sheets = {kit::Picture{16, 16, kit::PixelVector(256, 0xFFFFFFFFu)}};
    // Every code starts with no glyph, so only the code set next has one, and it uses record 0.
    font.codeMap.fill(kNoGlyph);
    font.codeMap['0'] = 0;
    font.records = {GlyphRecord{0, 0, 10, 0, 0, 0, 8, 16}};
    std::string error;
    const auto lfd = EncodeLfd(font, &error);
    // ASSERT_TRUE returns from this void function when encoding fails, so no font file is written
    // and the error is printed.
    ASSERT_TRUE(lfd.has_value()) << error;
    gametest::WriteAssetFile("data/font/font.lfd", *lfd);
    gametest::WriteAssetFile("data/font/bigfont.lfd", *lfd);
    // The sheet is stored under the name listed in sheetNames, next to the .lfd files that refer
    // to it.
    gametest::WriteAssetFile("data/font/shellfont0.tga", EncodeTga(font.sheets[0]));
}

void WriteAssets() {
    // 64 pixels make the 8x8 picture, and every sheet entry gets that picture.
    const kit::Picture picture{8, 8, kit::PixelVector(64, 0xFF808080u)};
    for (const SheetName& sheet : kSheets) gametest::WriteSheet(sheet.file, sheet.entry, picture);
    gametest::WriteTones(kSounds);
    WriteFonts();
}

// The lambdas given to SetStoryStarter capture nothing, so they reach the current FakeStories only
// through this pointer. The constructor sets it and the destructor clears it.
FakeStories* ActiveStories = nullptr;

}  // namespace

ShellStepper::ShellStepper(std::unique_ptr<zql::schedule::CFunction> task, std::function<bool()> alive)
    : alive_(std::move(alive)) {
    // Resets the kit core first, so that nothing a previous stepper left in it reaches this scene.
    kit::ResetCore();
    kit::headless::Install(kit::headless::Settings{});
    kit::EnableDrawLog(true);
    SetSystemMixer(std::make_unique<gametest::NoMixer>());
    // EXPECT rather than ASSERT, because an ASSERT cannot leave a constructor. A failed start is
    // reported and setup carries on.
    EXPECT_TRUE(GameInit());
    EXPECT_TRUE(Kit::Start());
    Kit3D::Set2DView(1, 320.0f, 240.0f, 100.0f);
    Kit3D::SetAlphaTestEnable(true);
    Kit3D::SetBlendingType(1);
    // Clears both the current and the previous input, so the first frame sees no press and no edge
    // left from an earlier test.
    MouseNow = MousePrev = MouseData{};
    KeyNow = KeyPrev = 0;
    // As the scene loop's start-up makes it.
    SystemGlyphFont = CFontSprite2D::CreateFromFile("font.lfd", ".tga", 1, 1024, 0, 14);
    EXPECT_NE(SystemGlyphFont, nullptr);
    // Counts the captions that already exist, so that Captions() can return only those set after
    // this point.
    captionsAtStart_ = kit::headless::Captions().size();

    using zql::schedule::CSchedule;
    // Creates the schedule on the global daemon. The stepper keeps no pointer to it, and teardown
    // goes through DeleteDaemon in the destructor.
    CSchedule* sys = new CSchedule("sys", zql::schedule::GetDaemon(), [](std::int32_t) { return 0; });
    // The task system runs at frame begin and frame end. The scene task, whose ownership moves
    // into the schedule, runs in the scene phase between them.
    sys->CreateProcess("main", std::make_unique<CTaskSystem>(), PhaseFrameBegin | PhaseFrameEnd, 0, 0);
    sys->CreateProcess("scene", std::move(task), PhaseScene, 0, 0);
}

ShellStepper ShellStepper::Title() {
    // The scene is alive while its static Current pointer is set, and Ended() returns the negation
    // of this check.
    return ShellStepper(std::make_unique<CTaskTitle>(), [] { return CTaskTitle::Current != nullptr; });
}

ShellStepper ShellStepper::StageSelect() {
    return ShellStepper(std::make_unique<CTaskStageSelect>(), [] { return CTaskStageSelect::Current != nullptr; });
}

ShellStepper ShellStepper::Records() {
    return ShellStepper(std::make_unique<CTaskRank>(), [] { return CTaskRank::Current != nullptr; });
}

// The new stepper keeps owner_ at its default of true, while the source gives it up. Only one of
// the two then tears down the shared global setup.
ShellStepper::ShellStepper(ShellStepper&& other) noexcept
    : alive_(std::move(other.alive_)),
      frames_(other.frames_),
      draws_(std::move(other.draws_)),
      texts_(std::move(other.texts_)),
      input_(other.input_),
      captionsAtStart_(other.captionsAtStart_) {
    other.owner_ = false;
}

ShellStepper::~ShellStepper() {
    // A moved-from stepper skips this teardown, so the daemon, the font and the kit are shut down
    // only once.
    if (!owner_) return;
    // The daemon is deleted first, taking its scene processes with it. After that the font is
    // released and the kit and mixer are closed.
    zql::schedule::DeleteDaemon();
    CFontSprite2D::Release(SystemGlyphFont);
    SystemGlyphFont = nullptr;
    Kit::End();
    CloseMixer();
    kit::EnableDrawLog(false);
}

ShellStepper& ShellStepper::MoveTo(int x, int y) {
    input_.MoveTo(x, y);
    return *this;
}

ShellStepper& ShellStepper::Click(int x, int y) {
    input_.Click(x, y);
    return *this;
}

ShellStepper& ShellStepper::RightClick() {
    input_.PressForAFrame(kit::MouseButton::Right);
    return *this;
}

ShellStepper& ShellStepper::Key(int code) {
    input_.Key(code);
    return *this;
}

ShellStepper& ShellStepper::Step(int frames) {
    // The loop stops early once the scene has ended, so Frames() counts only the frames that
    // actually ran.
    for (int i = 0; i < frames && !Ended(); ++i) {
        // Clears the log before the pass, so that draws_ and texts_ hold only this frame's output
        // and not an accumulation.
        kit::ClearDrawLog();
        zql::schedule::GetDaemon()->Context()->RunPass(-1);
        ++frames_;
        draws_ = kit::DrawLog();
        texts_ = kit::TextLog();
        // Input is advanced after the pass, so a press given before Step is seen in this frame and
        // released after it.
        input_.FrameDone();
    }
    return *this;
}

// A quad's sheet string must end in "[entry]". For "a[Title]" of size 8, open is 1, so substr(2,
// 5) gives "Title". An empty string gives npos and is skipped before back() is read.
std::vector<kit::LoggedQuad> ShellStepper::Draws(std::string_view entry) const {
    std::vector<kit::LoggedQuad> found;
    for (const kit::LoggedQuad& quad : draws_) {
        const std::size_t open = quad.sheet.rfind('[');
        if (open == std::string::npos || quad.sheet.back() != ']') continue;
        if (std::string_view(quad.sheet).substr(open + 1, quad.sheet.size() - open - 2) == entry) found.push_back(quad);
    }
    return found;
}

bool ShellStepper::Drew(std::string_view entry, float srcX, float srcY) const {
    for (const kit::LoggedQuad& quad : Draws(entry))
        if (quad.src.x == srcX && quad.src.y == srcY) return true;
    return false;
}

std::vector<std::string> ShellStepper::Captions() const {
    const auto& all = kit::headless::Captions();
    // std::min keeps the start inside the list if it now holds fewer captions than at
    // construction, and then the result is empty.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(captionsAtStart_, all.size())), all.end()};
}

FakeStories::FakeStories() {
    ActiveStories = this;
    SetStoryStarter({[](const char* file) {
                         // Refuses a start when no FakeStories exists, when refuse is set, or when
                         // a story is already running. Otherwise it records the file and marks the
                         // story as running.
                         if (!ActiveStories || ActiveStories->refuse || ActiveStories->running) return false;
                         ActiveStories->started.emplace_back(file);
                         ActiveStories->running = true;
                         return true;
                     },
                     [] { return !ActiveStories || !ActiveStories->running; }});
}

FakeStories::~FakeStories() {
    // Puts an empty starter back before the pointer is cleared, so that no lambda is left reading
    // a destroyed object.
    SetStoryStarter({});
    ActiveStories = nullptr;
}

void ShellTest::SetUp() {
    // The folder is entered before the assets are written, so they land in the scratch folder.
    folder_.Enter("shell");
    WriteAssets();
    // Puts every mode global back to the values the game starts with, because these globals
    // persist between tests.
    NextScene = SceneTitle;
    StoryMode = 1;
    LessonMode = 0;
    CurrentWorld = 0;
    CurrentRecordIndex = 0;
    WorldStarTotal = 0;
    MaxProgress = 0;
    SlotFlags = {};
    StarCountTable = {};
    RecordTable = {};
    SetStagePath("");
}

void ShellTest::TearDown() { folder_.Leave(); }

// Star cells go in row 2 starting at column 2. For example, three stars fill columns 2, 3 and 4.
void WriteMap(const std::string& path, int stars, const std::string& text) {
    stagetest::MapBuilder map;
    map.Legend('*', mapfile::kStarCode).Legend('N', 11);
    map.Draw(stagetest::Layer::Object, {"N"});
    for (int i = 0; i < stars; ++i) map.Cell(stagetest::Layer::Object, 2 + i, 2, mapfile::kStarCode);
    map.Text(text).Write(path);
}

}  // namespace shelltest
