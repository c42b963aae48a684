#include "source/task/TaskMain.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/ShiftJis.h"
#include "formats/mapfile/MapFile.h"
#include "kit/Kit.h"
#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"
#include "kit/sound/KitSound.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Map.h"
#include "source/stage/StageFiles.h"
#include "source/stage/View.h"
#include "source/task/InputGlobals.h"
#include "source/task/StageScore.h"
#include "source/task/StageSelectGlobals.h"
#include "zql/schedule/Process.h"

CTaskMain* CTaskMain::Current = nullptr;
std::uint8_t DebugOverlay = 0;

namespace {

// Boss kinds in the order of their flags.
constexpr int kBossKinds[CTaskMain::kBossFlagCount] = {50, 60, 80, 110, 120, 130, 140, 54,
                                                       64, 82, 112, 124, 132, 146, 114, 134};

int BossFlagIndex(int kind) {
    for (int i = 0; i < CTaskMain::kBossFlagCount; ++i)
        if (kBossKinds[i] == kind) return i;
    return -1;
}

// The effect files of slots 1 to 34 (slot 0 is the music). Id 11 owns three slots of one
// file so that three breaks can sound at once.
constexpr const char* kEffectFiles[CTaskMain::kSoundSlots] = {
    nullptr,      "SNS008.ogg", "SNS013.ogg", "SNS006.ogg", "SNS007.ogg", "SNS016.ogg", "SNS010.ogg",
    "SNS011.ogg", "SNS018.ogg", "SNS019.ogg", "SNS020.ogg", "SNS021.ogg", "SNS021.ogg", "SNS021.ogg",
    "SNBE01.ogg", "SNS022.ogg", "SNS009.ogg", "SNS023.ogg", "SNS033.ogg", "SNS037.ogg", "SNS025.ogg",
    "SNS043.ogg", "SNS046.ogg", "SNS038.ogg", "SNS041.ogg", "SNS048.ogg", "SNS024.ogg", "SNS049.ogg",
    "SNS042.ogg", "SNS050.ogg", "SNS047.ogg", "SNS044.ogg", "SNS045.ogg", "SNS031.ogg", "SNS051.ogg",
};

constexpr int kBreakId = 11;          // three copies
constexpr int kElevatorId = 5;        // loops, started once
constexpr int kTimeStopId = 13;       // loops, restarted on every call
constexpr int kTimeWarningId = 27;    // loops, started once
constexpr int kLastSoundId = 32;

// The first slot of a sound id; -1 for an id outside 0 to 32.
int SlotOf(int id) {
    if (id < 0 || id > kLastSoundId) return -1;
    return id <= kBreakId ? id : id + 2;
}

const char* MusicFile(int number) {
    switch (number) {
        case 2: return "SNBW02.ogg";
        case 3: return "SNBW03.ogg";
        case 4: return "SNBW04.ogg";
        case 11: return "SNBB01.ogg";
        case 18: return "SNBB02.ogg";
        default: return "SNBW01.ogg";
    }
}

struct SheetFile {
    const char* file;
    const char* entry;
};

SheetFile BackgroundFile(int number) {
    switch (number) {
        case 1: return {"BG.lag", "BG"};
        case 2: return {"ravelholm.lag", "ravelholm"};
        case 3: return {"ombrisk.lag", "ombrisk"};
        case 4: return {"kawa.lag", "kawa"};
        case 5: return {"wendle.lag", "wendle"};
        case 6: return {"tosyokan.lag", "tosyokan"};
        case 7: return {"jinja.lag", "jinja"};
        case 8: return {"final.lag", "final"};
        case 11: return {"mizuumi.lag", "mizuumi"};
        case 15: return {"wendboss.lag", "wendboss"};
        case 18: return {"finalboss.lag", "finalboss"};
        default: return {"yoruBG.lag", "BG"};
    }
}

// Sprite capacities by sheet, in the order of StageSheet.
constexpr int kCapacity[kStageSheetCount] = {40, 128, 32, 400, 8,    48, 16, 1600, 4000, 4000, 160,
                                             16, 80, 16, 16, 1600, 32, 16, 32,   32,   32,   112};

struct BossSheet {
    StageSheet sheet;
    SheetFile file;
    std::array<int, 3> flags;  // the flags that load it; -1 fills
};

// The boss sheets in their load (and render) order.
constexpr BossSheet kBossSheets[] = {
    {StageSheet::Kovvi, {"kovvi.lag", "kovvi"}, {0, 7, -1}},
    {StageSheet::Istrel, {"istrel.lag", "istrel"}, {1, 8, -1}},
    {StageSheet::IstrelEffect, {"istreleffect.lag", "istreleffect"}, {1, 8, -1}},
    {StageSheet::Circle, {"jin.lag", "jin"}, {1, 8, -1}},
    {StageSheet::Yarrik, {"yarrset.lag", "yarrset"}, {2, 9, -1}},
    {StageSheet::YarrikEffect, {"yarr_effect.lag", "yarr_effect"}, {2, 9, -1}},
    {StageSheet::Brisqa, {"nuroset.lag", "nuroset"}, {3, 10, 14}},
    {StageSheet::Teskel, {"skivset.lag", "skivset"}, {4, 11, -1}},
    {StageSheet::Gorvy, {"gorvyset.lag", "gorvyset"}, {5, 12, 15}},
    {StageSheet::Fennil, {"fennilset.lag", "fennilset"}, {6, 13, -1}},
};

// The played map's path as a string; the buffer's last byte always ends it.
std::string StagePathText() { return std::string(StagePath, strnlen(StagePath, sizeof StagePath)); }

}  // namespace

CTaskMain::CTaskMain() {
    sounds.fill(-1);
    Current = this;
}

CTaskMain::~CTaskMain() {
    ClearObjects();
    if (Current == this) Current = nullptr;
}

bool CTaskMain::BossFlagAt(int index) const {
    return index >= 0 && index < kBossFlagCount && BossFlags[static_cast<std::size_t>(index)] != 0;
}

bool CTaskMain::AnyBossFlag() const {
    for (std::uint8_t flag : BossFlags)
        if (flag) return true;
    return false;
}

void CTaskMain::OnStart() {
    sounds.fill(-1);
    sheets_.fill(SheetPair{});
    BossFlags.fill(0);
    staffRollPending = 0;
    started_ = true;
    StageServices::Attach(this);
    StageCanvas::Attach(this);
    LoadMap();
    ReadStageText();
    LoadResources();
}

void CTaskMain::LoadMap() {
    CurrentStage::map = std::make_unique<CMap01_1>();
    CurrentStage::map->Load(StagePathText(), StagePathKind);
}

void CTaskMain::ReadStageText() {
    stageText.fill(0);
    // The trailer is trusted only where it lies inside the file, so a damaged length or
    // offset gives an empty text rather than a read past the file; no more of the text is
    // read than the field keeps.
    const StageFile file(StagePathText(), StagePathKind);
    if (!file.IsOpen()) return;
    const auto trailer = mapfile::ReadTrailer(file.Size(), file.Reader(), stageText.size() - 1);
    if (!trailer) return;
    std::memcpy(stageText.data(), trailer->text.data(), trailer->text.size());
}

void CTaskMain::LoadResources() {
    const std::string_view text(stageText.data(), strnlen(stageText.data(), stageText.size()));
    // A lead byte left alone at the end of the name would take what follows as its trail
    // byte: the carriage return that the usual CR LF leaves in the name, or the hyphen. It is
    // dropped, as it is when drawn; the carriage return stays.
    std::string_view name = CutSjis(mapfile::StageName(text), 99);
    const bool carriageReturn = name.ends_with('\r');
    if (carriageReturn) name.remove_suffix(1);
    name = TrimLoneLeadByte(name);
    char caption[160];
    // The full-width space (Shift-JIS 81 40) before the hyphen is part of the caption.
    std::snprintf(caption, sizeof caption, "%s\x81\x40-%.*s%s-", kGameTitle, static_cast<int>(name.size()),
                  name.data(), carriageReturn ? "\r" : "");
    SetWindowCaption(caption);

    savedCursorX = savedCursorY = 0.0f;
    introCounter = 0;
    frameRate = 60;
    resultTime = score = kNoResult;
    ViewMode = Play;
    View.StageRunning = false;

    const CPlayer* player = GameWorld::player.get();
    sounds[0] = KitSound::CreateFromFile(MusicFile(player ? player->music : 0), 0, 1, 0, 1);
    for (int slot = 1; slot < kSoundSlots; ++slot) sounds[slot] = KitSound::CreateFromFile(kEffectFiles[slot], 0, 1, 0, 1);

    LoadSheet(StageSheet::Player, "nelet.lag", "nelet");
    LoadSheet(StageSheet::Partner, "sorvin.lag", "sorvin");
    for (const BossSheet& boss : kBossSheets) {
        bool wanted = false;
        for (int flag : boss.flags) wanted = wanted || BossFlagAt(flag);
        if (wanted) LoadSheet(boss.sheet, boss.file.file, boss.file.entry);
    }
    LoadSheet(StageSheet::Enemies, "kedama.lag", "kedama");
    LoadSheet(StageSheet::Fairies, "yousei.lag", "yousei");
    LoadSheet(StageSheet::ChipsLarge, "MapChip_L.lag", "MapChip_L");
    LoadSheet(StageSheet::ChipsSmall, "MapChip_S.lag", "MapChip_S");
    const SheetFile background = BackgroundFile(player ? player->background : 0);
    LoadSheet(StageSheet::Background, background.file, background.entry);
    LoadSheet(StageSheet::Panel, "window2.lag", "window2");
    LoadSheet(StageSheet::PauseMenu, "Msubmenu.lag", "Msubmenu");
    LoadSheet(StageSheet::StageEffect, "StageEffect.lag", "StageEffect");
    LoadSheet(StageSheet::Black, "black.lag", "black");
    LoadSheet(StageSheet::Doll, "tassik.lag", "tassik");

    View.CameraX = View.CameraY = View.SavedCameraX = View.SavedCameraY = 0.0f;
    View.CursorHistoryX.fill(StageView::kEmptyTrail);
    View.CursorHistoryY.fill(StageView::kEmptyTrail);
    PlaceFirstCamera(false);

    PlayBgm();
    ViewMode = IntroRising;
}

void CTaskMain::LoadSheet(StageSheet sheet, const char* file, const char* entry) {
    SheetPair& pair = sheets_[static_cast<int>(sheet)];
    pair.texture = CTexture::CreateFromLAG(file, entry, 0);
    pair.sprite = CSprite2D::Create(kCapacity[static_cast<int>(sheet)], 1, 0);
    CSprite2D::SetTexture(pair.sprite, 0, pair.texture);
}

// Walks the camera from the map's top-left corner toward Nelet, 2 pixels at a time, until she
// stands within 296 x 200 pixels of its corner or the map's edge is reached. The first start
// walks on while the x distance is above 296, a retry while it is 296 or more.
void CTaskMain::PlaceFirstCamera(bool atOrPast) {
    if (const CPlayer* player = GameWorld::player.get()) {
        while ((atOrPast ? player->x - View.CameraX >= 296.0f : player->x - View.CameraX > 296.0f) &&
               static_cast<float>(View.MapWidthPx) > View.CameraX + 640.0f)
            View.CameraX += 2.0f;
        while (player->y - View.CameraY > 200.0f && static_cast<float>(View.MapHeightPx) > View.CameraY + 380.0f)
            View.CameraY += 2.0f;
    }
    View.SavedCameraX = View.CameraX;
    View.SavedCameraY = View.CameraY;
}

void CTaskMain::OnEnd() {
    Kit::SetFrameRate(60);
    ReleaseResources();
    ClearObjects();
    CurrentStage::map.reset();
    if (started_) {
        StageServices::Attach(nullptr);
        StageCanvas::Attach(nullptr);
        started_ = false;
    }
}

void CTaskMain::ReleaseResources() {
    for (int id = 0; id <= 31; ++id) StopSe(id);
    for (int& handle : sounds) {
        KitSound::Release(handle);
        handle = -1;
    }
    for (SheetPair& pair : sheets_) {
        CSprite2D::Release(pair.sprite);
        CTexture::Release(pair.texture);
        pair = SheetPair{};
    }
}

void CTaskMain::ClearObjects() {
    GameWorld::ClearBodies();
    GameWorld::player.reset();
}

void CTaskMain::Update(std::uint32_t phaseBit) {
    if (phaseBit != PhaseScene || !Kit3D::BeginScene()) return;
    Step();
    Kit3D::EndScene();
}

void CTaskMain::PlaySe(int id) {
    if (id < 1 || id > kLastSoundId) return;
    const int slot = SlotOf(id);
    if (id == kBreakId) {
        int free = slot;
        while (free < slot + 2 && KitSound::IsPlaying(sounds[free], 0)) ++free;
        KitSound::Play(sounds[free], 0);
    } else if (id == kElevatorId || id == kTimeWarningId) {
        if (!KitSound::IsPlaying(sounds[slot], 0)) KitSound::PlayLoop(sounds[slot], -1, 0, 0);
    } else if (id == kTimeStopId) {
        KitSound::PlayLoop(sounds[slot], -1, 0, 0);
    } else {
        KitSound::Play(sounds[slot], 0);
    }
}

void CTaskMain::PauseSe(int id) {
    const int slot = SlotOf(id);
    if (slot < 0) return;
    for (int s = slot; s <= (id == kBreakId ? slot + 2 : slot); ++s) KitSound::TogglePause(sounds[s], 0);
}

void CTaskMain::StopSe(int id) {
    const int slot = SlotOf(id);
    if (slot < 0) return;
    for (int s = slot; s <= (id == kBreakId ? slot + 2 : slot); ++s) KitSound::Stop(sounds[s], 0);
}

void CTaskMain::PlayBgm() { KitSound::PlayLoop(sounds[0], -1, 0, 0); }

void CTaskMain::SetBossFlag(int kind) {
    const int index = BossFlagIndex(kind);
    if (index >= 0) BossFlags[static_cast<std::size_t>(index)] = 1;
}

bool CTaskMain::BossFlag(int kind) const { return BossFlagAt(BossFlagIndex(kind)); }

void CTaskMain::ComputeBossScore() {
    if (!GameWorld::player) return;
    StageResult result{resultTime, score};
    ::ComputeBossScore(ScoreInputOf(*GameWorld::player), result);
    resultTime = result.resultTime;
    score = result.score;
}

void CTaskMain::WarpMouse(float x, float y) { ::WarpMouse(x, y); }

void CTaskMain::DrawRect(StageSheet sheet, const StageRect& dst, const StageRect& src, float z,
                         std::uint32_t colour) {
    const int index = static_cast<int>(sheet);
    if (index < 0 || index >= kStageSheetCount) return;
    CSprite2D::DrawRect(sheets_[index].sprite, kit::Rect{dst.x, dst.y, dst.w, dst.h}, z,
                        kit::Rect{src.x, src.y, src.w, src.h}, colour, 1);
}

void CTaskMain::DrawRectRotated(StageSheet sheet, const StageRect& dst, const StageRect& src, std::uint32_t angle,
                                float z, std::uint32_t colour) {
    const int index = static_cast<int>(sheet);
    if (index < 0 || index >= kStageSheetCount) return;
    CSprite2D::DrawRectRotated(sheets_[index].sprite, kit::Rect{dst.x, dst.y, dst.w, dst.h}, z,
                               kit::Rect{src.x, src.y, src.w, src.h}, colour, angle, 1, 0.0f, 0.0f);
}

void CTaskMain::EndTask(std::int32_t next) {
    GetProcess()->Kill(1);
    NextScene = ReturnToDebugMenu ? SceneDebugMenu : next;
}
