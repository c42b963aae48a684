/*
 * Runs the records screen as a scheduled task. OnStart loads a font, three sheets, the main-map
 * names, the record table and the shown world's texts. Each scene phase then calls Step, which
 * reads input and draws until leaving is set, then counts fade up to kFadeFrames before killing
 * the process and choosing the next scene. Paging to another world reloads stageTexts and rebuilds
 * the glyph sprite from them, so Draw's names follow world. ReleaseResources runs on OnEnd and
 * again in the destructor, and because it nulls the glyph and font pointers, the second call
 * passes null for both.
 */
#include "source/task/Records.h"

#include <algorithm>

#include "formats/ShiftJis.h"
#include "kit/Kit.h"
#include "kit/KeyCodes.h"
#include "kit/render/Font.h"
#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageScore.h"
#include "source/task/StageSelectMaps.h"
#include "source/task/ShellQuads.h"
#include "zql/schedule/Process.h"

// Each constructor points this at the newest screen; the destructor clears it only while it still
// points at that screen.
CTaskRank* CTaskRank::Current = nullptr;

using namespace shellquads;

namespace {

// "ＭＳ ゴシック", the face of the stage names.
constexpr char kNameFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr std::uint32_t kBlack = 0xFF000000u;
// The score from which a main-stage record needs every star.
constexpr std::int32_t kAllStarsScore = 100;

using shellquads::HitBox;
// Edges match the 35 by 32 arrow quads that Draw places at x 450 and 575; both edges count as
// inside.
constexpr HitBox kLeftArrow{450, 17, 485, 49};
constexpr HitBox kRightArrow{575, 17, 610, 49};

}  // namespace

// Walks only as far as the shorter span, so records past the last star total are left alone.
// Example: a score of 120 with 3 stars on a map of 5 becomes 99 and the result is true; a score of
// 120 with 5 stars, or any score of 99 or less, stays.
bool RepairRecords(std::span<StageRecord> records, std::span<const std::optional<std::int32_t>> starTotals) {
    bool changed = false;
    const std::size_t count = std::min(records.size(), starTotals.size());
    for (std::size_t r = 0; r < count; ++r) {
        StageRecord& record = records[r];
        // A map whose star count is unknown cannot show that a star is missing.
        if (!starTotals[r] || record.score < kAllStarsScore || record.score == NoRecord) continue;
        if (record.stars != *starTotals[r]) {
            record.score = kAllStarsScore - 1;
            changed = true;
        }
    }
    return changed;
}

// Removes whole characters, each by the byte length SjisNextChar reports, until the prefix is used
// up; a name shorter than the prefix yields an empty view.
std::string_view BossRowName(std::string_view text, int world) {
    const std::size_t prefix = world == CTaskRank::kWorlds - 1 ? 14 : 8;
    std::string_view name = StageNameOf(text, kStageTextBytes);
    std::size_t skipped = 0;
    while (skipped < prefix && !name.empty()) {
        const int length = SjisNextChar(name, nullptr);
        name.remove_prefix(std::size_t(length));
        skipped += std::size_t(length);
    }
    return name;
}

CTaskRank::CTaskRank() { Current = this; }

CTaskRank::~CTaskRank() {
    ReleaseResources();
    if (Current == this) Current = nullptr;
}

void CTaskRank::OnStart() { Load(); }

void CTaskRank::OnEnd() { ReleaseResources(); }

void CTaskRank::Update(std::uint32_t phaseBit) {
    // Acts only in the scene phase and only when BeginScene succeeds, so EndScene always has a
    // matching begin.
    if (phaseBit != PhaseScene || !Kit3D::BeginScene()) return;
    Step();
    Kit3D::EndScene();
}

void CTaskRank::Load() {
    mapNames.clear();
    // Reset on every start, so the screen opens on world 0 with no fade; world must be set before
    // LoadWorldTexts reads it.
    leaving = fade = world = 0;
    font_ = CFont::Create(kNameFace, 16, false, true);
    records_ = LoadShellSheet("result/result.lag", "result", 1024);
    doll_ = LoadShellSheet("tassik.lag", "tassik", 48);
    black_ = LoadShellSheet("black.lag", "black", 8);
    // LoadRecords and LoadWorldTexts both index mapNames, so the names are listed first.
    mapNames = ListMapNames("data/mainmap");
    LoadRecords();
    LoadWorldTexts();
}

void CTaskRank::LoadRecords() {
    for (std::size_t k = 0; k < starTotals.size(); ++k) {
        // Past the listed maps there is no map to count, and no path is built.
        starTotals[k] = k < mapNames.size() ? ReadStageStarCount("data/mainmap/" + mapNames[k] + ".bin")
                                            : std::nullopt;
    }
    // Writes back only when the table came from the file and a record was lowered; a table of
    // defaults is never saved here.
    if (LoadRecordTable() && RepairRecords(std::span(RecordTable).first(MainStageCount), starTotals)) {
        WriteRecords(RecordTable);
    }
}

// Slots 0 to 7 come from main maps world*8+i (world 2, slot 3 reads mapNames[19]) and slot 8 from
// the world's boss map. A slot whose map is unlisted or unreadable stays empty. The glyph sprite
// is built from all nine texts joined, so it holds every character Draw prints.
void CTaskRank::LoadWorldTexts() {
    std::string joined;
    for (int i = 0; i < 9; ++i) {
        std::string& text = stageTexts[std::size_t(i)];
        text.clear();
        std::optional<StageInfo> info;
        if (i == 8) {
            info = ReadStageInfo(BossMapTable[std::size_t(world)].path);
        } else if (const std::size_t k = std::size_t(world) * 8 + std::size_t(i); k < mapNames.size()) {
            info = ReadStageInfo("data/mainmap/" + mapNames[k] + ".bin");
        }
        if (!info) continue;
        text = info->text;
        joined += text;
    }
    // The old sprite is released before a new one is built, so paging does not pile up glyph
    // sprites.
    CFontSprite2D::Release(glyphs_);
    glyphs_ = CFontSprite2D::Create(joined, 1, 2048, font_, 0, 0);
}

void CTaskRank::ReleaseResources() {
    for (Sheet* sheet : {&records_, &doll_, &black_}) ReleaseShellSheet(*sheet);
    CFontSprite2D::Release(glyphs_);
    glyphs_ = nullptr;
    CFont::Release(font_);
    font_ = nullptr;
    for (std::string& text : stageTexts) text.clear();
}

void CTaskRank::Step() {
    if (!leaving) {
        HandleInput();
        Draw();
        return;
    }
    // Once leaving is set, input is no longer read: each frame adds one to fade and draws, and the
    // frame after fade reaches kFadeFrames ends the task without drawing.
    if (fade < kFadeFrames) {
        ++fade;
        Draw();
        return;
    }
    GetProcess()->Kill(1);
    NextScene = ReturnToDebugMenu ? SceneDebugMenu : SceneTitle;
}

void CTaskRank::HandleInput() {
    // Input handling goes on after leaving is set, so an arrow clicked in the same frame still
    // pages.
    if (FreshKey(DIK_ESCAPE) || FreshRightClick()) leaving = 1;
    const int x = MouseNow.x, y = MouseNow.y;
    const bool click = FreshLeftClick();
    int next = world;
    if (kLeftArrow.Holds(x, y)) {
        hover = 1;
        // Paging stops at world 0 and kWorlds-1 rather than wrapping.
        if (click && world > 0) next = world - 1;
    } else if (kRightArrow.Holds(x, y)) {
        hover = 2;
        if (click && world < kWorlds - 1) next = world + 1;
    } else {
        hover = 0;
    }
    // Texts are reloaded only when the world actually changes, not while merely hovering.
    if (next != world) {
        world = next;
        LoadWorldTexts();
    }
}

// Right-aligned small digits of the records sheet, the last ending at `right`, 20 apart; held
// to 0..9999, the four places a row has room for.
void CTaskRank::DrawNumber(int value, float right, float y) {
    const int v = std::clamp(value, 0, 9999);
    // Digit count and leading divisor. Example: 305 gives n 3 and divisor 100, drawing 3, 0, 5 at
    // right-60, right-40 and right-20.
    const int n = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    int divisor = 1;
    for (int i = 1; i < n; ++i) divisor *= 10;
    for (int i = 0; i < n; ++i, divisor /= 10)
        Quad(records_.sprite, {right - 20.0f * float(n) + 20.0f * float(i), y, 16, 25},
             {16.0f * float(v / divisor % 10), 512, 16, 25});
}

// The rank letter of a score with its row's top at y; the highest rank stands 2 pixels higher.
void CTaskRank::DrawRank(std::int32_t score, float y) {
    const int rank = ScoreRank(score);
    // The letter's column in the sheet is 40 pixels per rank.
    Quad(records_.sprite, {600, rank == 5 ? y - 2 : y, 40, 40}, {40.0f * float(rank), 585, 40, 40});
}

void CTaskRank::Draw() {
    // All batches are begun before any quad, then ended and rendered in the order records, names,
    // cursor, fade.
    for (const Sheet* sheet : {&records_, &doll_, &black_}) CSprite2D::Begin(sheet->sprite);
    CFontSprite2D::Begin(glyphs_, 0);
    CSprite2D* sheet = records_.sprite;

    Quad(sheet, kWholeWindow, kWholeWindow);
    // Each arrow has two source pieces side by side; the hovered piece sits 35 pixels further
    // right.
    Quad(sheet, {450, 17, 35, 32}, {hover == 1 ? 35.0f : 0.0f, 480, 35, 32});
    Quad(sheet, {575, 17, 35, 32}, {hover == 2 ? 105.0f : 70.0f, 480, 35, 32});
    // The shown number is world+1, beside a fixed 8 taken from the same digit strip.
    Quad(sheet, {490, 17, 16, 25}, {16.0f * float(world + 1), 512, 16, 25});
    Quad(sheet, {555, 17, 16, 25}, {16.0f * 8, 512, 16, 25});
    Quad(sheet, {12, 104, 59, 316}, {59.0f * float(world), 625, 59, 316});

    for (int i = 0; i < 8; ++i) {
        const float y0 = 98.0f + 36.0f * float(i);
        // The rows read records world*8 to world*8+7; world 3 shows records 24 to 31.
        const StageRecord& record = RecordTable[std::size_t(world) * 8 + std::size_t(i)];
        const std::string_view name = StageNameOf(stageTexts[std::size_t(i)], kStageTextBytes);
        // Each name is drawn in black 2 pixels right and 4 down, then in white on top, giving a
        // shadow.
        CFontSprite2D::DrawText(glyphs_, name, 62, int(y0) + 13, kDepth, kBlack);
        CFontSprite2D::DrawText(glyphs_, name, 60, int(y0) + 9, kDepth, kWhite);
        if (record.score == NoRecord) {
            Quad(sheet, {374, y0 + 6, 161, 26}, {140, 480, 161, 26});
            continue;
        }
        // One digit of stars: a damaged count shows as its nearest digit.
        Quad(sheet, {374, y0 + 6, 16, 25}, {16.0f * float(std::clamp(record.stars, 0, 9)), 512, 16, 25});
        DrawNumber(record.score, 593, y0 + 6);
        DrawRank(record.score, y0);
        DrawNumber(record.time, 520, y0 + 6);
    }

    // Boss records follow the 64 main ones, one per world.
    const StageRecord& boss = RecordTable[std::size_t(MainStageCount) + std::size_t(world)];
    const std::string_view bossName = BossRowName(stageTexts[8], world);
    CFontSprite2D::DrawText(glyphs_, bossName, 70, 397, kDepth, kBlack);
    CFontSprite2D::DrawText(glyphs_, bossName, 68, 395, kDepth, kWhite);
    if (boss.score == NoRecord) {
        Quad(sheet, {374, 392, 161, 26}, {140, 480, 161, 26});
    } else {
        DrawNumber(boss.score, 593, 392);
        DrawRank(boss.score, 386);
        // The time is checked on its own, so a boss record with a score but no time shows no time.
        if (boss.time != NoRecord) DrawNumber(boss.time, 520, 392);
    }

    Quad(doll_.sprite, {float(MouseNow.x), float(MouseNow.y), 40, 40}, {0, 0, 40, 40});
    // Alpha rises 10 per fade frame in the top byte of a white tint, reaching 250 at frame 25.
    if (fade > 0) Quad(black_.sprite, kWholeWindow, {0, 0, 1, 1}, std::uint32_t(10 * fade) << 24 | 0xFFFFFFu);

    EndAndRender(sheet);
    CFontSprite2D::End(glyphs_);
    CFontSprite2D::Render(glyphs_);
    EndAndRender(doll_.sprite);
    EndAndRender(black_.sprite);
}
