// Each story script of the sample data set, run headless from start to end by the story-scene
// task over the data set that sornel-data builds, with a left click every few frames. The file
// layer's messages are collected: a picture, font or sound that fails to load fails the test,
// and every scene shows its backdrop at the top of the screen, where nothing else is drawn.

#include "AdvTestSupport.h"

#include "formats/DataLog.h"
#include "formats/PackSlots.h"
#include "formats/TextConv.h"
#include "kit/render/DrawLog.h"
#include "source/adv/SpriteManager.h"
#include "source/adv/TaskAdv.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/TaskSystem.h"
#include "tests/tools/databuilder/DataSetBuild.h"
#include "tools/databuilder/SceneSheetList.h"
#include "tools/databuilder/Sheets.h"
#include "tools/databuilder/StageArt.h"
#include "zql/schedule/Process.h"
#include "zql/schedule/Schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Where a boss introduction puts its boss: resting on the ground at the lowest of its bob, or
// held below the text box where the ground lies too high for it to bob there.
enum class Boss { None, OnTheGround, BelowTheTextBox };

// A story script and the frames it may take, clicked through: about three times what it takes,
// so that a scene that no longer ends (a stopped clock, a lost click) fails in seconds. Its
// characters stand on the ground line that the script hands its scene, at y `ground` of the
// screen (0 where nobody stands).
struct StoryScript {
    const char* file;
    int frameBudget;
    int ground = 0;
    Boss boss = Boss::None;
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
    constexpr float kCell = 60.0f;
    std::uint32_t brightest[std::size(kFace)] = {};
    const auto brightness = [](std::uint32_t argb) { return (argb >> 16 & 255) + (argb >> 8 & 255) + (argb & 255); };
    bool seen = false;
    kit::EnableDrawLog(true);
    const int updates = RunStory({"W1BOSS.as", 200}, [&](const kit::FrameBuffer& frame) {
        // Where the scene draws her, in her own colours (her shadow is the darkened copy).
        for (const kit::LoggedQuad& quad : kit::DrawLog()) {
            if (quad.sheet.find("[nelet]") == std::string::npos || quad.colour != 0xFFFFFFFFu) continue;
            seen = true;
            const float scale = quad.dst.w / kCell;
            for (std::size_t i = 0; i < std::size(kFace); ++i) {
                const int x = int(quad.dst.x + float(kFace[i][0]) * scale), y = int(quad.dst.y + float(kFace[i][1]) * scale);
                if (x < 0 || y < 0 || x >= kit::FrameBuffer::kWidth || y >= kit::FrameBuffer::kHeight) continue;
                const std::uint32_t argb = frame.color[std::size_t(y) * kit::FrameBuffer::kWidth + std::size_t(x)];
                if (brightness(argb) > brightness(brightest[i])) brightest[i] = argb;
            }
        }
        kit::ClearDrawLog();
    });
    kit::EnableDrawLog(false);
    ASSERT_GT(updates, 0);
    ASSERT_TRUE(seen) << "Nelet was never drawn";
    for (std::size_t i = 0; i < std::size(kFace); ++i) {
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int(brightest[i] >> shift & 255), int(kSkin >> shift & 255), 6)
                << "face point (" << kFace[i][0] << ", " << kFace[i][1] << ") showed " << std::hex << brightest[i];
    }
}

// The story scenes and the frames each may take, clicked through; the staff roll comes last.
constexpr StoryScript kStoryScripts[] = {
    {"Opening.as", 400},
    {"W1BOSS.as", 200, 340, Boss::OnTheGround},
    {"W2BOSS.as", 200, 422, Boss::OnTheGround},
    {"W3BOSS.as", 200, 362, Boss::OnTheGround},
    {"W4BOSS.as", 200, 300, Boss::BelowTheTextBox},
    {"W5BOSS.as", 200, 402, Boss::OnTheGround},
    {"W6BOSS.as", 200, 422, Boss::OnTheGround},
    {"W7BOSS.as", 200, 410, Boss::OnTheGround},
    {"W8BOSS.as", 200, 420, Boss::OnTheGround},
    {"W1Clear.as", 200, 340},
    {"W2Clear.as", 200, 422},
    {"W3Clear.as", 200, 362},
    {"W4Clear.as", 200, 300},
    {"W5Clear.as", 200, 402},
    {"W6Clear.as", 200, 422},
    {"W7Clear.as", 200, 410},
    {"W8Clear.as", 200, 382},
    {"Staffroll.as", 300}};

std::string ScriptName(const ::testing::TestParamInfo<StoryScript>& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(StoryScripts, SampleScript, ::testing::ValuesIn(kStoryScripts), ScriptName);

// What a player sees of a scene, read from the quads and texts of each frame, against the art the
// data builder paints: a text moves by a few pixels a frame at most, so none is shown somewhere
// before it is put in its place; no character, boss or doll, turned as it is drawn, covers any
// part of a text box (a quad behind a text's first letter that does not fill the screen); the
// doll is cut from the doll sheet's story cell, not the cursor's cell with its pointer tip; and
// Nelet, Sorvin and a boss that rests on the ground stand on the ground line the script passes.
class SceneLayout : public SampleScript {};

// The most a text may move from one frame to the next.
constexpr float kTextStep = 8.0f;
// How far feet may be from the ground line.
constexpr float kFootSlack = 2.0f;
// The doll sheet's cell of the story scenes' doll, without the cursor's pointer tip.
constexpr std::string_view kStoryDollCell = "doll (story)";
// The travellers' sheets: figures that stand on their soles. Every other stage-play sheet of a
// boss introduction holds its boss.
constexpr std::string_view kNelet = "nelet";
constexpr std::string_view kFigureSheets[] = {kNelet, "sorvin"};

// The data builder's sheets that the scenes' characters are drawn from: the stage-play sheets
// (characters, chips, enemies and bosses) and the doll sheet.
struct StoryArt {
    std::vector<databuilder::SheetArt> stage;
    databuilder::SheetArt doll;
};

const databuilder::SheetRect* FindCell(const databuilder::SheetArt& sheet, std::string_view label) {
    for (const databuilder::SheetRect& cell : sheet.rects)
        if (cell.label == label) return &cell;
    return nullptr;
}

bool SameCell(const kit::Rect& src, const databuilder::SheetRect& cell) {
    return src.x == float(cell.x) && src.y == float(cell.y) && src.w == float(cell.w) && src.h == float(cell.h);
}

// The source rectangle, and the label of the sheet's cell it is, if it is one.
std::string DescribeCell(const databuilder::SheetArt& sheet, const kit::Rect& src) {
    std::string text = "(" + std::to_string(int(src.x)) + ", " + std::to_string(int(src.y)) + ", " +
                       std::to_string(int(src.w)) + ", " + std::to_string(int(src.h)) + ")";
    for (const databuilder::SheetRect& cell : sheet.rects)
        if (SameCell(src, cell)) text += " \"" + cell.label + "\"";
    return text;
}

const StoryArt& Art() {
    static const StoryArt art = [] {
        StoryArt painted{databuilder::StageSheetArt(), {}};
        for (databuilder::SheetArt& sheet : databuilder::scene::InStageSheets())
            if (FindCell(sheet, kStoryDollCell)) painted.doll = std::move(sheet);
        return painted;
    }();
    return art;
}

// Whether a quad was drawn from the sheet: the game logs it as "folder\file[entry]".
bool DrawnFrom(const kit::LoggedQuad& quad, const databuilder::SheetArt& sheet) {
    const std::string name = std::filesystem::path(sheet.file).filename().string() + "[" + sheet.entry + "]";
    if (quad.sheet.size() <= name.size() || !quad.sheet.ends_with(name)) return false;
    const char before = quad.sheet[quad.sheet.size() - name.size() - 1];
    return before == '\\' || before == '/';
}

// The character sheet a quad was drawn from, or null for anything else.
const databuilder::SheetArt* CharacterSheet(const kit::LoggedQuad& quad) {
    if (DrawnFrom(quad, Art().doll)) return &Art().doll;
    for (const databuilder::SheetArt& sheet : Art().stage)
        if (DrawnFrom(quad, sheet)) return &sheet;
    return nullptr;
}

bool IsFigure(const databuilder::SheetArt& sheet) {
    return std::find(std::begin(kFigureSheets), std::end(kFigureSheets), sheet.entry) != std::end(kFigureSheets);
}

// How far down its cell a figure's soles end, in cell pixels: below its lowest outline ink (the
// ends of its legs may run a few pixels further). -1 for a cell without ink.
int SolesDepth(const databuilder::SheetArt& sheet, const kit::Rect& cell) {
    const kit::Picture& picture = sheet.picture;
    const int left = std::max(0, int(cell.x)), right = std::min(picture.width, int(cell.x + cell.w));
    const int top = std::max(0, int(cell.y)), bottom = std::min(picture.height, int(cell.y + cell.h));
    for (int y = bottom - 1; y >= top; --y)
        for (int x = left; x < right; ++x)
            if (picture.argb[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] == databuilder::stage::kInk)
                return y + 1 - int(cell.y);
    return -1;
}

struct Box {
    float left, top, right, bottom;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// The screen area a quad covers, turned about its centre as the renderer turns it.
Box Covered(const kit::LoggedQuad& quad) {
    const double turn = double(quad.angle) * 2.0 * 3.14159265358979323846 / 65536.0;
    const double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    const double halfW = (quad.dst.w * c + quad.dst.h * s) / 2.0, halfH = (quad.dst.w * s + quad.dst.h * c) / 2.0;
    const double cx = quad.dst.x + quad.dst.w / 2.0, cy = quad.dst.y + quad.dst.h / 2.0;
    return {float(cx - halfW), float(cy - halfH), float(cx + halfW), float(cy + halfH)};
}

std::string Corners(const Box& box) {
    return "(" + std::to_string(int(box.left)) + ", " + std::to_string(int(box.top)) + ")-(" +
           std::to_string(int(box.right)) + ", " + std::to_string(int(box.bottom)) + ")";
}

TEST_P(SceneLayout, TextsKeepTheirPlaceAndCharactersStandOnTheGroundClearOfTextBoxes) {
    const StoryScript& script = GetParam();
    const StoryArt& art = Art();
    const databuilder::SheetRect* storyDoll = FindCell(art.doll, kStoryDollCell);
    ASSERT_NE(storyDoll, nullptr) << "the data builder paints no doll cell for the story scenes";

    std::vector<std::string> faults;
    std::vector<kit::LoggedText> before;
    int frame = 0;
    bool characterSeen = false, neletSeen = false;
    // The boss's lowest bottom edge over the scene.
    std::string bossName;
    float bossLowest = -1.0f;
    kit::EnableDrawLog(true);
    const int updates = RunStory(script, [&](const kit::FrameBuffer&) {
        ++frame;
        const std::string at = "frame " + std::to_string(frame) + ": ";
        const std::vector<kit::LoggedText>& texts = kit::TextLog();
        const std::vector<kit::LoggedQuad>& quads = kit::DrawLog();
        for (const kit::LoggedText& text : texts) {
            float nearest = -1.0f;
            for (const kit::LoggedText& last : before)
                if (last.text == text.text) {
                    const float step = float(std::max(std::abs(last.x - text.x), std::abs(last.y - text.y)));
                    if (nearest < 0.0f || step < nearest) nearest = step;
                }
            if (nearest > kTextStep)
                faults.push_back(at + "'" + SjisToUtf8(text.text) + "' jumped " + std::to_string(int(nearest)) +
                                 " px to (" + std::to_string(text.x) + ", " + std::to_string(text.y) + ")");
        }
        std::vector<Box> textBoxes;
        for (const kit::LoggedQuad& quad : quads) {
            if (quad.dst.w >= kit::FrameBuffer::kWidth && quad.dst.h >= kit::FrameBuffer::kHeight) continue;
            if (CharacterSheet(quad)) continue;
            const Box area = Covered(quad);
            for (const kit::LoggedText& text : texts)
                if (float(text.x) >= area.left && float(text.x) < area.right && float(text.y) >= area.top &&
                    float(text.y) < area.bottom) {
                    textBoxes.push_back(area);
                    break;
                }
        }
        for (const kit::LoggedQuad& quad : quads) {
            const databuilder::SheetArt* sheet = CharacterSheet(quad);
            if (!sheet) continue;
            characterSeen = true;
            const Box area = Covered(quad);
            for (const Box& box : textBoxes)
                if (area.Overlaps(box))
                    faults.push_back(at + sheet->entry + " at " + Corners(area) + " crosses the text box " + Corners(box));
            if (sheet == &art.doll) {
                if (!SameCell(quad.src, *storyDoll))
                    faults.push_back(at + "the doll is cut from the doll sheet's cell " + DescribeCell(art.doll, quad.src) +
                                     ", not its story doll without the cursor's pointer tip " +
                                     DescribeCell(art.doll, {float(storyDoll->x), float(storyDoll->y),
                                                             float(storyDoll->w), float(storyDoll->h)}));
                continue;
            }
            // Who stands is drawn in their own colours; a shadow is a darkened copy lying behind.
            if (script.ground == 0 || quad.colour != 0xFFFFFFFFu) continue;
            const float ground = float(script.ground);
            if (IsFigure(*sheet)) {
                neletSeen = neletSeen || sheet->entry == kNelet;
                const float soles = quad.dst.y + float(SolesDepth(*sheet, quad.src)) * quad.dst.h / quad.src.h;
                if (std::abs(soles - ground) > kFootSlack)
                    faults.push_back(at + sheet->entry + "'s soles are at y " + std::to_string(std::lround(soles)) +
                                     ", " + std::to_string(std::lround(std::abs(soles - ground))) + " px " +
                                     (soles < ground ? "above" : "below") + " the ground line at y " +
                                     std::to_string(script.ground));
            } else if (script.boss == Boss::OnTheGround) {
                // The boss bobs up from the ground and comes down onto it, never below it.
                const float bottom = quad.dst.y + quad.dst.h;
                bossName = sheet->entry;
                bossLowest = std::max(bossLowest, bottom);
                if (bottom > ground + kFootSlack)
                    faults.push_back(at + sheet->entry + "'s bottom is at y " + std::to_string(std::lround(bottom)) +
                                     ", below the ground line at y " + std::to_string(script.ground));
            }
        }
        before = texts;
        kit::ClearDrawLog();
    });
    kit::EnableDrawLog(false);
    ASSERT_GT(updates, 0);
    EXPECT_GT(frame, 3 * kClickEvery) << "the scene showed too few frames to judge";
    EXPECT_TRUE(characterSeen) << "no character was drawn";
    EXPECT_TRUE(script.ground == 0 || neletSeen) << "Nelet was never drawn";
    if (script.boss == Boss::OnTheGround) {
        EXPECT_FALSE(bossName.empty()) << "the boss was never drawn";
        EXPECT_TRUE(bossName.empty() || bossLowest >= float(script.ground) - kFootSlack)
            << bossName << " never came down to the ground line at y " << script.ground << ": its bottom was at y "
            << std::lround(bossLowest) << " at the lowest";
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(faults.size(), 5); ++i) ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults in all";
}

// The staff roll is left out: its lines speed up with every click, by design.
INSTANTIATE_TEST_SUITE_P(StoryScenes, SceneLayout,
                         ::testing::ValuesIn(std::begin(kStoryScripts), std::end(kStoryScripts) - 1), ScriptName);

}  // namespace
