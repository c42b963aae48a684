/*
 * Runs the stage select as a state machine stepped once per scene phase: Choosing and LeaveDialog
 * read the mouse and keys and draw, and the other states count fade or wait frames. When those
 * frames run out, the scene switches world, restarts itself in another mode, returns to the title
 * or enters the stage, a boss stage first playing its introduction. Map names come from a
 * directory listing, and a panel's entry is CurrentWorld * 8 + panel, so CurrentWorld is also the
 * page in lesson mode. Panel names and the glyph batch that draws them are rebuilt on every world
 * or page change. Hovering and clicking both work by writing StagePath and reading the stage info
 * behind it.
 */
#include "source/task/StageSelect.h"

#include <algorithm>
#include <cstring>

#include "kit/Kit.h"
#include "kit/KeyCodes.h"
#include "kit/render/Font.h"
#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"
#include "kit/sound/KitSound.h"
#include "formats/ShiftJis.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "source/task/ShellQuads.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StageSelectMaps.h"
#include "source/task/StoryStart.h"
#include "zql/schedule/Process.h"

// Zero-filled before each refill, so a name copied in at most 63 bytes stays terminated.
char PanelNames[8][64] = {};
// Set by the constructor; the destructor clears it only while it still points at that instance.
CTaskStageSelect* CTaskStageSelect::Current = nullptr;

namespace {

// "ＭＳ ゴシック", the face the stage names are drawn in.
constexpr char kNameFace[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
// Frames of the fade out to the title or a stage; at 10 alpha per frame it ends at 250.
constexpr int kFadeFrames = 25;
// Frames waited, with nothing drawn, before a mode change or world switch takes effect.
constexpr int kModeChangeFrames = 10;

using shellquads::HitBox;

// Stage panels 0 to 7, then the boss panel in the middle.
constexpr HitBox kPanels[8] = {
    {22, 198, 122, 278}, {132, 198, 232, 278}, {242, 198, 342, 278}, {22, 288, 122, 368},
    {242, 288, 342, 368}, {22, 378, 122, 458}, {132, 378, 232, 458}, {242, 378, 342, 458},
};
// Centre cell of the 3 x 3 grid that kPanels skips; panel 3 lies left of it and panel 4 right.
constexpr HitBox kBossPanel{132, 288, 232, 368};
constexpr HitBox kModeButton{420, 120, 498, 195};
constexpr HitBox kPreviousArrow{5, 144, 60, 191};
constexpr HitBox kNextArrow{318, 144, 373, 191};
constexpr HitBox kPreviousPage{20, 90, 70, 160};
constexpr HitBox kNextPage{300, 90, 350, 160};
constexpr HitBox kDialogConfirm{190, 198, 280, 288};
constexpr HitBox kDialogCancel{360, 198, 450, 288};

// Lesson mode wins over the story flag: ToLessonMode sets both flags, and free mode is neither.
bool InLessonMode() { return LessonMode != 0; }
bool InStoryMode() { return !LessonMode && StoryMode; }
bool InFreeMode() { return !LessonMode && !StoryMode; }

// The shown world's boss map; none for a world outside the table.
const BossMap* ShownBoss() {
    if (CurrentWorld < 0 || CurrentWorld >= static_cast<std::int32_t>(BossMapTable.size())) return nullptr;
    return &BossMapTable[static_cast<std::size_t>(CurrentWorld)];
}

}  // namespace

const char* StarRatioText(std::int32_t storedCount, std::int32_t mapStars) {
    // Rows by stored count 0 to 5, columns by map stars 0 to 4 and then any other count.
    static constexpr const char* kRatios[6][6] = {
        {"\x82\x4F\x81\x5E\x82\x50", "\x82\x4F\x81\x5E\x82\x51", "\x82\x4F\x81\x5E\x82\x52",
         "\x82\x4F\x81\x5E\x82\x53", "\x82\x4F\x81\x5E\x82\x54", "\x82\x4F\x81\x5E\x82\x52"},
        {"\x82\x50\x81\x5E\x82\x50", "\x82\x50\x81\x5E\x82\x51", "\x82\x50\x81\x5E\x82\x52",
         "\x82\x50\x81\x5E\x82\x53", "\x82\x50\x81\x5E\x82\x54", "\x82\x50\x81\x5E\x82\x52"},
        {"\x82\x51\x81\x5E\x82\x52", "\x82\x51\x81\x5E\x82\x51", "\x82\x51\x81\x5E\x82\x52",
         "\x82\x51\x81\x5E\x82\x53", "\x82\x51\x81\x5E\x82\x54", "\x82\x51\x81\x5E\x82\x52"},
        {"\x82\x52\x81\x5E\x82\x52", "\x82\x52\x81\x5E\x82\x52", "\x82\x52\x81\x5E\x82\x52",
         "\x82\x52\x81\x5E\x82\x53", "\x82\x52\x81\x5E\x82\x54", "\x82\x52\x81\x5E\x82\x52"},
        {"\x82\x53\x81\x5E\x82\x54", "\x82\x53\x81\x5E\x82\x54", "\x82\x53\x81\x5E\x82\x54",
         "\x82\x53\x81\x5E\x82\x53", "\x82\x53\x81\x5E\x82\x54", "\x82\x53\x81\x5E\x82\x54"},
        {"\x82\x54\x81\x5E\x82\x54", "\x82\x54\x81\x5E\x82\x54", "\x82\x54\x81\x5E\x82\x54",
         "\x82\x54\x81\x5E\x82\x54", "\x82\x54\x81\x5E\x82\x54", "\x82\x54\x81\x5E\x82\x54"},
    };
    // A stored count outside 0..5 falls back to row 0, column 5; map stars outside 0..4 use column
    // 5.
    if (storedCount < 0 || storedCount > 5) return kRatios[0][5];
    const int column = mapStars >= 0 && mapStars <= 4 ? mapStars : 5;
    return kRatios[storedCount][column];
}

std::vector<std::string_view> InfoTextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    // At most four lines: "a\nb" gives two; "a\n" gives "a" and an empty line, because the
    // empty-rest stop starts after the second line; "a\nb\n" stops at "a" and "b".
    for (int i = 0; i < 4; ++i) {
        const std::size_t feed = rest.find('\n');
        lines.push_back(rest.substr(0, feed));
        if (feed == std::string_view::npos) break;
        rest.remove_prefix(feed + 1);
        if (i >= 1 && rest.empty()) break;
    }
    return lines;
}

std::array<std::string_view, 2> PanelNameLines(std::string_view name) {
    constexpr std::size_t kLineBytes = 12;
    const std::string_view first = CutSjis(name, kLineBytes);
    // The second cut starts where the first ended; bytes past both cuts are not drawn.
    return {first, CutSjis(name.substr(first.size()), kLineBytes)};
}

CTaskStageSelect::CTaskStageSelect() { Current = this; }

CTaskStageSelect::~CTaskStageSelect() {
    // ReleaseResources also runs from OnEnd and resets each handle it frees to null, an empty
    // sheet or -1.
    ReleaseResources();
    if (Current == this) Current = nullptr;
}

void CTaskStageSelect::SetCaption() { SetWindowCaption(StageSelectCaption().c_str()); }

void CTaskStageSelect::OnStart() {
    // Load comes first: it sets CurrentWorld in story mode and creates font_, and LoadStageNames
    // inside ScanMaps uses both.
    Load();
    ScanMaps();
}

void CTaskStageSelect::OnEnd() { ReleaseResources(); }

void CTaskStageSelect::Update(std::uint32_t phaseBit) {
    // Only the scene phase does work; if the scene cannot begin, the state machine does not
    // advance this time.
    if (phaseBit != PhaseScene || !Kit3D::BeginScene()) return;
    Step();
    Kit3D::EndScene();
}

void CTaskStageSelect::Load() {
    font_ = CFont::Create(kNameFace, 12, false, true);
    // A placeholder batch; LoadStageNames, run from ScanMaps just after Load, replaces it with one
    // built from the maps' texts.
    glyphs_ = CFontSprite2D::Create("123456789", 1, 1024, font_, 0, 0);
    // Story mode shows the world of the save's progress, capped at FinalProgress - 1.
    if (InStoryMode()) CurrentWorld = std::min(SlotFlags.progress, FinalProgress - 1);

    SetCaption();
    music = KitSound::CreateFromFile("SNBS01.ogg", 1, 1, 0, 1);
    PlayMusic();
    // Three copies of the hover sound, so hovers in quick succession can overlap.
    for (int& sound : hoverSounds) sound = KitSound::CreateFromFile("SNS002.ogg", 1, 1, 0, 1);
    decideSound = KitSound::CreateFromFile("SNS003.ogg", 1, 1, 0, 1);
    hover = NoHover;

    LoadWorldPicture();
    parts_ = LoadShellSheet("StageSelect_Parts.lag", "StSl_Parts", 256);
    dialog_ = LoadShellSheet("submenu.lag", "submenu", 8);
    cursor_ = LoadShellSheet("tassik.lag", "tassik", 8);
    black_ = LoadShellSheet("black.lag", "black", 8);

    if (InStoryMode()) {
        // The stored stars of the shown world's eight stages; BossPanelOpen compares this sum with
        // the boss threshold.
        const auto world = std::span(StarCountTable).subspan(std::size_t(CurrentWorld) * 8, 8);
        WorldStarTotal = SumStarCounts(world);
    }
}

void CTaskStageSelect::LoadWorldPicture() {
    ReleaseShellSheet(world_);
    if (InLessonMode()) {
        world_ = LoadShellSheet("stageselect.lag", "stageselect", 512);
    } else if (CurrentWorld >= 0 && CurrentWorld < 8) {
        // World 2 loads entry stageselect_3 from stageselect_3.lag; a world outside 0..7 leaves
        // the sheet empty.
        const std::string entry = "stageselect_" + std::to_string(CurrentWorld + 1);
        world_ = LoadShellSheet((entry + ".lag").c_str(), entry.c_str(), 512);
    }
}

void CTaskStageSelect::ReleaseResources() {
    KitSound::Stop(music, 0);
    CFontSprite2D::Release(glyphs_);
    glyphs_ = nullptr;
    CFont::Release(font_);
    font_ = nullptr;
    for (Sheet* sheet : {&world_, &parts_, &dialog_, &cursor_, &black_}) ReleaseShellSheet(*sheet);
    for (int* sound : {&music, &hoverSounds[0], &hoverSounds[1], &hoverSounds[2], &decideSound}) {
        KitSound::Release(*sound);
        *sound = -1;
    }
}

// Must name the directory ScanMaps lists, since a panel's path is this folder, the listed name and
// ".bin".
std::string CTaskStageSelect::Folder() const { return InLessonMode() ? "editmap/" : "data/mainmap/"; }

const std::string* CTaskStageSelect::PanelMap(int panel) const {
    if (panel < 0 || panel >= 8) return nullptr;
    // Computed in 64 bits so a large world cannot overflow; world 1, panel 3 gives mapNames[11].
    const std::int64_t index = std::int64_t(CurrentWorld) * 8 + panel;
    if (index < 0 || index >= std::int64_t(mapNames.size())) return nullptr;
    return &mapNames[std::size_t(index)];
}

bool CTaskStageSelect::BossPanelOpen() const {
    if (InLessonMode()) return false;
    const BossMap* boss = ShownBoss();
    if (!boss) return false;
    // Free mode opens any boss in the table; story mode needs the world's star total to reach the
    // threshold.
    return InFreeMode() || WorldStarTotal >= boss->starThreshold;
}

void CTaskStageSelect::ScanMaps() {
    mapNames = ListMapNames(InLessonMode() ? "editmap" : "data/mainmap");
    // Index of the last page of eight: 8 names give 0, 9 give 1 and 17 give 2; an empty list gives
    // 0.
    lastPage = mapNames.size() <= 8 ? 0 : static_cast<int>((mapNames.size() - 1) / 8);
    LoadStageNames();
}

void CTaskStageSelect::LoadStageNames() {
    std::memset(PanelNames, 0, sizeof PanelNames);
    std::string collected;
    for (int panel = 0; panel < 8; ++panel) {
        const std::string* name = PanelMap(panel);
        if (!name) continue;
        // A panel whose info cannot be read keeps an empty name and adds nothing to the glyph set.
        const auto info = ReadStageInfo(Folder() + *name + ".bin");
        if (!info) continue;
        // Every text that may be drawn is gathered so the rebuilt glyph batch has its characters;
        // outside lesson mode the boss text joins them.
        collected += info->text;
        const std::string_view shown = StageNameOf(info->text, sizeof PanelNames[0] - 1);
        std::memcpy(PanelNames[panel], shown.data(), shown.size());
    }
    if (!InLessonMode()) {
        if (const BossMap* boss = ShownBoss()) {
            if (const auto info = ReadStageInfo(boss->path)) collected += info->text;
        }
    }
    CFontSprite2D::Release(glyphs_);
    glyphs_ = CFontSprite2D::Create(collected, 1, 2048, font_, 0, 0);
}

void CTaskStageSelect::PlaySound(int type) {
    if (type == 1) {
        std::size_t copy = 0;
        while (copy < hoverSounds.size() - 1 && KitSound::IsPlaying(hoverSounds[copy], 0)) ++copy;
        KitSound::Play(hoverSounds[copy], 0);
    } else if (type == 2 && !KitSound::IsPlaying(decideSound, 0)) {
        KitSound::Play(decideSound, 0);
    }
}

void CTaskStageSelect::PlayMusic() { KitSound::PlayLoop(music, -1, 0, 0); }

void CTaskStageSelect::Leave(std::int32_t next) {
    GetProcess()->Kill(1);
    // While ReturnToDebugMenu is set, the debug menu replaces any scene asked for.
    NextScene = ReturnToDebugMenu ? SceneDebugMenu : next;
}

// A panel's map into StagePath; false for a panel without a map or a path too long to hold,
// which therefore can be neither shown nor entered.
bool CTaskStageSelect::BuildPanelPath(int panel) {
    const std::string* name = PanelMap(panel);
    return name && SetStagePath(Folder() + *name + ".bin");
}

int CTaskStageSelect::HoverAt(int x, int y) const {
    for (int panel = 0; panel < 8; ++panel)
        if (kPanels[panel].Holds(x, y)) return panel + 1;
    // A closed boss panel gives no hover, so it is neither highlighted nor read.
    if (kBossPanel.Holds(x, y)) return BossPanelOpen() ? BossPanel : NoHover;
    // Over a button that is not there the hover stays as it was.
    if (kModeButton.Holds(x, y)) return MaxProgress != 0 && !InStoryMode() ? ModeButton : hover;
    if (kPreviousArrow.Holds(x, y)) return InFreeMode() ? PreviousArrow : hover;
    if (kNextArrow.Holds(x, y)) return InFreeMode() ? NextArrow : hover;
    return NoHover;
}

void CTaskStageSelect::HandleInput() {
    // Esc and a right click each toggle the dialog, so both in one frame cancel out.
    if (FreshKey(DIK_ESCAPE)) state = state == Choosing ? LeaveDialog : Choosing;
    if (FreshRightClick()) state = state == Choosing ? LeaveDialog : Choosing;

    const bool click = FreshLeftClick();
    previousDialogHover = dialogHover;
    if (state == LeaveDialog) {
        HandleDialog(click);
        return;
    }
    // The click is handled before the hover is updated, and the rest of the frame still runs even
    // when the click starts a stage.
    if (click) HandlePanelClick();

    previousHover = hover;
    hover = HoverAt(MouseNow.x, MouseNow.y);
    HandleButtons(click);
    ReadHoveredInfo(click);
}

void CTaskStageSelect::HandleDialog(bool click) {
    const int x = MouseNow.x, y = MouseNow.y;
    dialogHover = kDialogConfirm.Holds(x, y) ? 1 : kDialogCancel.Holds(x, y) ? 2 : 0;
    if (dialogHover != previousDialogHover && dialogHover != 0) PlaySound(2);
    if (!click) return;
    if (dialogHover == 1) state = ToTitle;
    else if (dialogHover == 2) state = Choosing;
}

void CTaskStageSelect::HandlePanelClick() {
    const int x = MouseNow.x, y = MouseNow.y;
    for (int panel = 0; panel < 8; ++panel) {
        if (!kPanels[panel].Holds(x, y)) continue;
        // A panel without a usable path ignores the click, and the page buttons are not checked.
        if (BuildPanelPath(panel)) {
            // Lesson mode keeps the record index as it was; otherwise world 2, panel 5 stores 21.
            if (!InLessonMode()) CurrentRecordIndex = CurrentWorld * 8 + panel;
            state = ToStage;
        }
        return;
    }
    if (kBossPanel.Holds(x, y)) {
        if (BossPanelOpen() && SetStagePath(ShownBoss()->path)) {
            CurrentRecordIndex = BossRecordIndex;
            state = ToStage;
        }
        return;
    }
    // Page buttons exist only in lesson mode, where CurrentWorld is the page, bounded by lastPage.
    if (!InLessonMode()) return;
    if (kNextPage.Holds(x, y) && CurrentWorld < lastPage) {
        ++CurrentWorld;
    } else if (kPreviousPage.Holds(x, y) && CurrentWorld > 0) {
        --CurrentWorld;
    } else {
        return;
    }
    SetCaption();
    LoadStageNames();
}

void CTaskStageSelect::HandleButtons(bool click) {
    if (!click) return;
    const int x = MouseNow.x, y = MouseNow.y;
    if (kModeButton.Holds(x, y) && MaxProgress != 0 && !InStoryMode()) {
        // The world resets before the wait, so the caption and names already show world 0.
        CurrentWorld = 0;
        SetCaption();
        LoadStageNames();
        // Lesson mode leads to free mode and any other mode to lesson mode; Step applies the
        // change after kModeChangeFrames.
        state = InLessonMode() ? ToFreeMode : ToLessonMode;
    } else if (kPreviousArrow.Holds(x, y) && InFreeMode() && CurrentWorld > 0) {
        state = PreviousWorld;
    } else if (kNextArrow.Holds(x, y) && InFreeMode() && CurrentWorld + 1 < MaxProgress) {
        state = NextWorld;
    }
}

void CTaskStageSelect::ReadHoveredInfo(bool click) {
    // Reset every frame; only a failed path or unreadable info clears it, and that hides the info
    // text.
    infoValid = true;
    if (hover == NoHover || hover >= ModeButton) {
        hoveredText.clear();
        return;
    }
    // An unchanged hover keeps the text already read, so each new hover reads its file once.
    if (hover == previousHover || mapNames.empty()) return;
    // In a frame with a click the info follows only a click that chose a stage with a map.
    if (click) {
        bool chose = false;
        for (int panel = 0; panel < 8; ++panel)
            if (kPanels[panel].Holds(MouseNow.x, MouseNow.y)) chose = PanelMap(panel) != nullptr;
        if (!chose) return;
    }
    PlaySound(1);
    hoveredText.clear();
    const bool boss = hover == BossPanel;
    // Reading info goes through StagePath, so a hover overwrites the stored path; with a click it
    // goes on only for the clicked panel, rewriting the same path HandlePanelClick set.
    const bool built = boss ? ShownBoss() && SetStagePath(ShownBoss()->path) : BuildPanelPath(hover - 1);
    if (!built) {
        infoValid = false;
        return;
    }
    const auto info = ReadStageInfo(std::string(StagePath, strnlen(StagePath, sizeof StagePath)));
    if (!info) {
        infoValid = false;
        return;
    }
    hoveredStars = info->starCount;
    (boss ? bossText : hoveredText) = info->text;
}

void CTaskStageSelect::Step() {
    switch (state) {
        case Choosing:
        case LeaveDialog:
            HandleInput();
            Draw();
            break;
        case ToTitle:
            // The fade out draws each frame while counter rises; after 25 frames the globals
            // return to story mode and world 0.
            if (counter < kFadeFrames) {
                ++counter;
                Draw();
                break;
            }
            CurrentRecordIndex = 0;
            LessonMode = 0;
            StoryMode = 1;
            CurrentWorld = 0;
            Leave(SceneTitle);
            break;
        case ToStage:
            if (counter < kFadeFrames) {
                ++counter;
                Draw();
                break;
            }
            // The boss lookup comes a frame after the fade and uses the path the click stored.
            state = BossCheck;
            break;
        case BossCheck:
            state = EnterStage;
            // A path that matches no boss, or a script that fails to start, goes straight to
            // EnterStage.
            if (const BossMap* boss = FindBossMap(std::string_view(StagePath, strnlen(StagePath, sizeof StagePath)))) {
                if (StartStoryScene(boss->script)) {
                    KitSound::Stop(music, 0);
                    state = BossIntro;
                }
            }
            break;
        case BossIntro:
            if (IsStorySceneFinished()) state = EnterStage;
            break;
        case EnterStage:
            Leave(SceneMain);
            break;
        case ToFreeMode:
        case ToLessonMode:
            if (counter < kModeChangeFrames) {
                ++counter;
                break;
            }
            // ToLessonMode sets both flags to 1 and ToFreeMode both to 0; the scene then restarts
            // itself in the new mode.
            LessonMode = state == ToLessonMode;
            StoryMode = state == ToLessonMode;
            CurrentRecordIndex = 0;
            CurrentWorld = 0;
            Leave(SceneStageSelect);
            break;
        case PreviousWorld:
        case NextWorld:
            if (counter < kModeChangeFrames) {
                ++counter;
                break;
            }
            // Reset because the scene stays: left at 10, DrawFade would cover Choosing with alpha
            // 100.
            counter = 0;
            CurrentWorld += state == NextWorld ? 1 : -1;
            SetCaption();
            LoadStageNames();
            // Unlike a page change, a world switch also reloads the picture sheet.
            LoadWorldPicture();
            state = Choosing;
            break;
        default:
            break;
    }
}
