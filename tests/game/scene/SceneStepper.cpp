/*
 * Writes the test program folder's sheets and sounds and drives the in-stage scene one frame at a
 * time on the headless kit. The constructor installs the kit, starts the game and builds a
 * schedule whose frame task runs at frame begin and end and whose scene task runs in the scene
 * phase. Each Step runs one scheduler pass, keeps that frame's draw log and notes which sound
 * slots began playing. The static live_ flag lets only one stepper exist at a time, because each
 * one resets and owns the shared kit and scheduler.
 */
#include "tests/game/scene/SceneStepper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "kit/Headless.h"
#include "kit/Kit.h"
#include "kit/KitCore.h"
#include "kit/SystemMixer.h"
#include "kit/sound/KitSound.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/MasterVolume.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/GameWorld.h"
#include "source/task/InputGlobals.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StoryStart.h"
#include "source/task/TaskSystem.h"
#include "tests/game/AssetWriter.h"
#include "tests/game/NoMixer.h"
#include "zql/schedule/Schedule.h"
#include "zql/schedule/ScheduleContext.h"

namespace scenetest {

namespace {

// One sheet: the file, its entry name, and the picture size used in full-size mode. A size of 640
// by 480 marks it as a background in WriteSheets.
struct SheetName {
    const char* file;
    const char* entry;
    int fullWidth;  // how far the scene's source rectangles reach on this sheet
    int fullHeight;
};

constexpr SheetName kSheets[] = {
    {"window2.lag", "window2", 820, 100},         {"Msubmenu.lag", "Msubmenu", 640, 230},
    {"StageEffect.lag", "StageEffect", 660, 920}, {"black.lag", "black", 4, 4},
    {"tassik.lag", "tassik", 64, 120},            {"nelet.lag", "nelet", 64, 64},
    {"kedama.lag", "kedama", 64, 64},             {"MapChip_L.lag", "MapChip_L", 64, 64},
    {"MapChip_S.lag", "MapChip_S", 64, 64},       {"sorvin.lag", "sorvin", 64, 64},
    {"kovvi.lag", "kovvi", 64, 64},               {"istrel.lag", "istrel", 64, 64},
    {"istreleffect.lag", "istreleffect", 64, 64}, {"jin.lag", "jin", 64, 64},
    {"yousei.lag", "yousei", 64, 64},             {"yarrset.lag", "yarrset", 64, 64},
    {"yarr_effect.lag", "yarr_effect", 64, 64},   {"nuroset.lag", "nuroset", 64, 64},
    {"skivset.lag", "skivset", 64, 64},           {"gorvyset.lag", "gorvyset", 64, 64},
    {"fennilset.lag", "fennilset", 64, 64},       {"BG.lag", "BG", 640, 480},
    {"ravelholm.lag", "ravelholm", 640, 480},     {"ombrisk.lag", "ombrisk", 640, 480},
    {"kawa.lag", "kawa", 640, 480},               {"wendle.lag", "wendle", 640, 480},
    {"tosyokan.lag", "tosyokan", 640, 480},       {"jinja.lag", "jinja", 640, 480},
    {"final.lag", "final", 640, 480},             {"mizuumi.lag", "mizuumi", 640, 480},
    {"wendboss.lag", "wendboss", 640, 480},       {"finalboss.lag", "finalboss", 640, 480},
    {"yoruBG.lag", "BG", 640, 480},
};

constexpr const char* kSounds[] = {
    "SNBW01.ogg", "SNBW02.ogg", "SNBW03.ogg", "SNBW04.ogg", "SNBB01.ogg", "SNBB02.ogg", "SNBE01.ogg", "SNS006.ogg",
    "SNS007.ogg", "SNS008.ogg", "SNS009.ogg", "SNS010.ogg", "SNS011.ogg", "SNS013.ogg", "SNS016.ogg",
    "SNS018.ogg", "SNS019.ogg", "SNS020.ogg", "SNS021.ogg", "SNS022.ogg", "SNS023.ogg", "SNS024.ogg",
    "SNS025.ogg", "SNS031.ogg", "SNS033.ogg", "SNS037.ogg", "SNS038.ogg", "SNS041.ogg", "SNS042.ogg",
    "SNS043.ogg", "SNS044.ogg", "SNS045.ogg", "SNS046.ogg", "SNS047.ogg", "SNS048.ogg", "SNS049.ogg",
    "SNS050.ogg", "SNS051.ogg",
};

// A picture whose every pixel tells its sheet and position apart: red and green follow x and
// y, blue the sheet, and 8-pixel squares alternate in brightness.
kit::Picture Pattern(int width, int height, int sheetIndex, bool black, bool clear) {
    kit::Picture picture{width, height, kit::PixelVector(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Clear pixels are fully transparent. Black and patterned pixels start fully opaque.
            std::uint32_t argb = clear ? 0u : 0xFF000000u;
            if (!black && !clear) {
                // Masking each channel with 0xBF keeps it at most 191, so adding the 0x40 square
                // brightness never carries into the next channel. For x=10, y=5 on sheet 2: the
                // squares give 1^0 = 1, so dim is 0x40; red is 30+64 = 94, green is 15+64 = 79 and
                // blue is 74.
                const std::uint32_t dim = ((x >> 3) ^ (y >> 3)) & 1 ? 0x40u : 0u;
                argb |= ((std::uint32_t(x * 3) & 0xBFu) + dim) << 16 | ((std::uint32_t(y * 3) & 0xBFu) + dim) << 8 |
                        (std::uint32_t(sheetIndex * 37) & 0xFFu);
            }
            picture.argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = argb;
        }
    }
    return picture;
}

// The sheets the scene draws itself; the others are the stage bodies' sheets.
bool SceneOwnSheet(std::string_view file) {
    for (std::string_view own : {"window2.lag", "Msubmenu.lag", "StageEffect.lag", "black.lag", "tassik.lag"})
        if (file == own) return true;
    return false;
}

void WriteSheets(bool fullSize, int size, bool bodiesClear) {
    int index = 0;
    for (const SheetName& sheet : kSheets) {
        // The black sheet stays an opaque black square at any size, so its quads show only their
        // colour.
        const bool black = std::string_view(sheet.entry) == "black";
        // Backgrounds are never cleared, even when the bodies' sheets are.
        const bool background = sheet.fullWidth == 640 && sheet.fullHeight == 480;
        // Golden frames of the scene's own drawing keep the bodies' sheets clear, so that they
        // do not change as the bodies learn to draw.
        const bool clear = fullSize && bodiesClear && !background && !SceneOwnSheet(sheet.file);
        // In small mode every sheet is `size` pixels square and patterned, whatever its full size.
        const kit::Picture picture = fullSize ? Pattern(sheet.fullWidth, sheet.fullHeight, index, black, clear)
                                              : Pattern(size, size, index, black, false);
        gametest::WriteSheet(sheet.file, sheet.entry, picture);
        // The index advances once per table entry, so two entries sharing an entry name, as BG
        // does, still get different blue values.
        ++index;
    }
}

}  // namespace

void StageAssets::Write(int size) {
    WriteSheets(false, size, false);
    gametest::WriteTones(kSounds);
}

void StageAssets::WriteFullSize(bool bodiesClear) {
    WriteSheets(true, 0, bodiesClear);
    gametest::WriteTones(kSounds);
}

void SceneTest::SetUp() {
    // The folder is entered first, so the assets and any later map files land in the test's own
    // scratch folder.
    folder_.Enter("scene");
    StageAssets::Write();
}

void SceneTest::TearDown() { folder_.Leave(); }

void StoryStageTest::SetUp() {
    // The base setup runs first, so the scratch folder and assets exist before the story modes are
    // set.
    SceneTest::SetUp();
    NextScene = SceneMain;
    StoryMode = 1;
    LessonMode = 0;
    SetStoryStarter({});
}

void StoryStageTest::TearDown() {
    // The story starter is cleared before the base teardown leaves the folder, mirroring the order
    // in SetUp.
    SetStoryStarter({});
    SceneTest::TearDown();
}

std::string SheetEntry(const kit::LoggedQuad& quad) {
    const std::size_t open = quad.sheet.rfind('[');
    // Names that lack '[' or do not end in ']' give an empty entry, which matches no real entry
    // name.
    if (open == std::string::npos || quad.sheet.empty() || quad.sheet.back() != ']') return {};
    // The length leaves out both brackets. For "x.lag[ab]", size 9 and open 5 give length 2, so
    // the result is "ab".
    return quad.sheet.substr(open + 1, quad.sheet.size() - open - 2);
}

bool SceneStepper::live_ = false;

SceneStepper::SceneStepper(const std::string& mapPath) {
    // The check comes before any kit call, so a second stepper fails without disturbing the one
    // that is running.
    if (live_) throw std::logic_error("a second scene stepper while one lives: end the first one before");
    live_ = true;
    // The kit is reset and the headless backend is installed before GameInit. After that the view
    // and blending are set, input is zeroed, and the stage path is given for the scene to load.
    kit::ResetCore();
    kit::headless::Install(kit::headless::Settings{});
    kit::EnableDrawLog(true);
    SetSystemMixer(std::make_unique<gametest::NoMixer>());
    EXPECT_TRUE(GameInit());
    EXPECT_TRUE(Kit::Start());
    Kit3D::Set2DView(1, 320.0f, 240.0f, 100.0f);
    Kit3D::SetFilterEnable(false);
    Kit3D::SetAlphaTestEnable(true);
    Kit3D::SetBlendingType(1);
    MouseNow = MousePrev = MouseData{};
    KeyNow = KeyPrev = 0;
    EXPECT_TRUE(SetStagePath(mapPath));
    // The count of warps already logged is recorded, so that Warps() reports only those made by
    // this scene.
    warpsAtStart_ = kit::headless::Warps().size();

    using zql::schedule::CSchedule;
    CSchedule* sys = new CSchedule("sys", zql::schedule::GetDaemon(), [](std::int32_t) { return 0; });
    sys->CreateProcess("main", std::make_unique<CTaskSystem>(), PhaseFrameBegin | PhaseFrameEnd, 0, 0);
    sys->CreateProcess("CTaskMain", std::make_unique<CTaskMain>(), PhaseScene, 0, 0);
    // The playing state at construction is the baseline for Step's edge detection. Slots already
    // playing are logged at frame 0.
    playing_.assign(CTaskMain::kSoundSlots, false);
    for (int slot = 0; slot < CTaskMain::kSoundSlots; ++slot) {
        playing_[std::size_t(slot)] = Playing(slot);
        if (playing_[std::size_t(slot)]) sounds_.push_back({0, slot});
    }
}

SceneStepper::~SceneStepper() {
    // Deleting the daemon stops the schedule before the kit ends. live_ is cleared last, so a new
    // stepper can be made afterwards.
    zql::schedule::DeleteDaemon();
    Kit::End();
    CloseMixer();
    kit::EnableDrawLog(false);
    live_ = false;
}

SceneStepper& SceneStepper::MoveTo(int x, int y) {
    input_.MoveTo(x, y);
    return *this;
}

SceneStepper& SceneStepper::PressLeft() {
    input_.Press(kit::MouseButton::Left);
    return *this;
}

SceneStepper& SceneStepper::ReleaseLeft() {
    input_.Release(kit::MouseButton::Left);
    return *this;
}

SceneStepper& SceneStepper::PressRight() {
    input_.Press(kit::MouseButton::Right);
    return *this;
}

SceneStepper& SceneStepper::ReleaseRight() {
    input_.Release(kit::MouseButton::Right);
    return *this;
}

SceneStepper& SceneStepper::Click(int x, int y) {
    input_.Click(x, y);
    return *this;
}

SceneStepper& SceneStepper::RightClick() {
    input_.PressForAFrame(kit::MouseButton::Right);
    return *this;
}

SceneStepper& SceneStepper::Key(int code) {
    input_.Key(code);
    return *this;
}

SceneStepper& SceneStepper::Step(int frames) {
    // Remaining frames are skipped once CTaskMain::Current is null, so StepUntil and repeated
    // Steps after an ending do nothing.
    for (int i = 0; i < frames && !Ended(); ++i) {
        // The log is cleared before each pass, so draws_ holds only the last frame's quads.
        kit::ClearDrawLog();
        zql::schedule::GetDaemon()->Context()->RunPass(-1);
        ++frames_;
        draws_ = kit::DrawLog();
        // Input is advanced after the pass, which is why a click or key pressed now is released
        // only after the next frame.
        input_.FrameDone();
        for (int slot = 0; slot < CTaskMain::kSoundSlots; ++slot) {
            const bool now = Playing(slot);
            // Starts are logged only on a not-playing to playing edge at frame end. A sound that
            // starts and stops within one frame leaves no entry, and a restart counts only after a
            // frame in which the slot was silent.
            if (now && !playing_[std::size_t(slot)]) sounds_.push_back({frames_, slot});
            playing_[std::size_t(slot)] = now;
        }
    }
    return *this;
}

SceneStepper& SceneStepper::SkipIntro() {
    input_.PressForAFrame(kit::MouseButton::Left);
    // A failure is recorded if play has not begun within 100 frames, but the test goes on.
    EXPECT_GT(StepUntil([this] { return Scene().ViewMode == CTaskMain::Play; }, 100), 0) << "the intro goes on";
    return *this;
}

CTaskMain& SceneStepper::Scene() {
    if (!CTaskMain::Current) {
        ADD_FAILURE() << "the scene has ended";
        // Aborting after recording the failure avoids returning a reference through a null
        // pointer.
        std::abort();
    }
    return *CTaskMain::Current;
}

CPlayer& SceneStepper::Player() {
    if (!GameWorld::player) {
        ADD_FAILURE() << "no player";
        std::abort();
    }
    return *GameWorld::player;
}

bool SceneStepper::Ended() const { return CTaskMain::Current == nullptr; }

std::vector<kit::LoggedQuad> SceneStepper::Draws(std::string_view entry) const {
    std::vector<kit::LoggedQuad> found;
    for (const kit::LoggedQuad& quad : draws_)
        if (SheetEntry(quad) == entry) found.push_back(quad);
    return found;
}

bool SceneStepper::Playing(int slot) const {
    // Once the scene has ended this returns false without asking for a sound handle.
    return CTaskMain::Current && KitSound::IsPlaying(CTaskMain::Current->SoundHandle(slot), 0);
}

std::vector<std::pair<int, int>> SceneStepper::Warps() const {
    const auto& all = kit::headless::Warps();
    // Taking the minimum keeps the start inside the list if it has become shorter than the count
    // taken at construction.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(warpsAtStart_, all.size())), all.end()};
}

}  // namespace scenetest
