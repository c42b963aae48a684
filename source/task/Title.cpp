/*
 * Drives the title scene: the opening, then a five-item menu, a four-slot save screen with a flow
 * for emptying a slot, and curtain states that count 25 frames before leaving for the next scene.
 * Update runs Step only in the scene phase, inside BeginScene and EndScene. Step dispatches on
 * state, and most states handle input before they draw. Load runs from OnStart, and
 * ReleaseResources runs from both OnEnd and the destructor. Current points at the live instance so
 * other code can reach it.
 */
#include "source/task/Title.h"

#include <cstdio>

#include "kit/Kit.h"
#include "kit/KeyCodes.h"
#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"
#include "kit/sound/KitSound.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "source/task/ShellQuads.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StoryStart.h"
#include "zql/schedule/Process.h"

// Set by the constructor. The destructor clears it only if it still points at that instance, so a
// newer title keeps its pointer.
CTaskTitle* CTaskTitle::Current = nullptr;

namespace {

// Each curtain state counts counter up to this value, drawing every frame, and acts on the frame
// after it is reached.
constexpr int kCurtainFrames = 25;
// The slot start's counter while the opening story scene runs.
constexpr int kWaitingForOpening = 26;
// Frames of the menu shown after entering the slot screen, before it takes input.
constexpr int kSlotScreenDelay = 10;

using shellquads::HitBox;

// Start, lesson mode, records, the fourth picture and quit; they overlap, and the first wins.
constexpr HitBox kMenuItems[CTaskTitle::MenuItemCount] = {
    {3, 106, 163, 215}, {22, 178, 195, 281}, {21, 236, 183, 347}, {48, 303, 217, 417}, {73, 383, 189, 480},
};
// Panels in a two-by-two grid. SlotItemAt gives 1 to 4 for these in order, kDeleteButton for the
// delete box, and 0 for anything else.
constexpr HitBox kSlotPanels[SlotCount] = {
    {107, 74, 312, 225}, {325, 74, 530, 225}, {107, 239, 312, 390}, {325, 239, 530, 390},
};
constexpr HitBox kDeleteButtonBox{162, 407, 469, 455};
constexpr HitBox kConfirmButton{155, 192, 482, 259};
constexpr HitBox kCancelButton{155, 267, 482, 334};

}  // namespace

// Bounces the value between 4 and 21. Rising from 0 it counts up to 21, spends one frame turning,
// and counts down to 4. It then turns and rises again, so each turn costs one frame with no
// change.
void CTaskTitle::HoverPulse::Step() {
    if (rising && value > 20) rising = 0;
    else if (rising) ++value;
    else if (value < 5) rising = 1;
    else --value;
}

CTaskTitle::CTaskTitle() {
    Current = this;
    CurrentSlot = 0;
}

CTaskTitle::~CTaskTitle() {
    ReleaseResources();
    if (Current == this) Current = nullptr;
}

void CTaskTitle::OnStart() { Load(); }

void CTaskTitle::OnEnd() { ReleaseResources(); }

void CTaskTitle::Update(std::uint32_t phaseBit) {
    // A failed BeginScene skips Step completely, so that frame's input is not handled either.
    if (phaseBit != PhaseScene || !Kit3D::BeginScene()) return;
    Step();
    Kit3D::EndScene();
}

void CTaskTitle::Load() {
    char caption[64];
    std::snprintf(caption, sizeof caption, "%s -Title-", kGameTitle);
    SetWindowCaption(caption);
    bigFont_ = CFontSprite2D::CreateFromFile("bigfont.lfd", ".tga", 1, 1024, 0, 14);
    ReadTitleSaves(summaries);
    // Several handles to the same sound are created so that quick successive hovers can overlap;
    // PlayHoverSound picks among them.
    for (int& sound : hoverSounds) sound = KitSound::CreateFromFile("SNS001.ogg", 1, 1, 0, 1);
    decideSound = KitSound::CreateFromFile("SNS014.ogg", 1, 1, 0, 1);
    title_ = LoadShellSheet("Title.lag", "Title", 192);
    cursor_ = LoadShellSheet("tassik.lag", "tassik", 8);
    logo_ = LoadShellSheet("tembrisk.lag", "tembrisk", 8);
    black_ = LoadShellSheet("black.lag", "black", 8);
    openingFrame = 0;
}

// It also resets state and counter, so a later Load starts at the menu. Each handle is set to -1
// and the font to null after release.
void CTaskTitle::ReleaseResources() {
    state = Menu;
    counter = 0;
    for (Sheet* sheet : {&title_, &cursor_, &logo_, &black_}) ReleaseShellSheet(*sheet);
    for (int* sound : {&hoverSounds[0], &hoverSounds[1], &hoverSounds[2], &decideSound}) {
        KitSound::Release(*sound);
        *sound = -1;
    }
    CFontSprite2D::Release(bigFont_);
    bigFont_ = nullptr;
}

// Uses the first copy that is not playing. For example, with the first two busy, the third is
// played. When every copy is busy, the last one is played again.
void CTaskTitle::PlayHoverSound() {
    std::size_t copy = 0;
    while (copy < hoverSounds.size() - 1 && KitSound::IsPlaying(hoverSounds[copy], 0)) ++copy;
    KitSound::Play(hoverSounds[copy], 0);
}

void CTaskTitle::PlayDecideSound() { KitSound::Play(decideSound, 0); }

// The debug-menu flag overrides the requested scene.
void CTaskTitle::Leave(std::int32_t next) {
    GetProcess()->Kill(1);
    NextScene = ReturnToDebugMenu ? SceneDebugMenu : next;
}

// The boxes overlap, so the lowest index that holds the point wins. The result is -1 when none
// does.
int CTaskTitle::MenuItemAt(int x, int y) {
    for (int item = 0; item < MenuItemCount; ++item)
        if (kMenuItems[item].Holds(x, y)) return item;
    return -1;
}

int CTaskTitle::SlotItemAt(int x, int y) {
    for (int slot = 0; slot < SlotCount; ++slot)
        if (kSlotPanels[slot].Holds(x, y)) return slot + 1;
    return kDeleteButtonBox.Holds(x, y) ? kDeleteButton : 0;
}

void CTaskTitle::Step() {
    switch (state) {
        case Menu:
            if (openingFrame < kOpeningEnd) {
                DrawOpening();
            } else {
                HandleMenu();
                DrawMenu();
            }
            break;
        case SlotScreen:
            // slotFrames is zeroed on entering the slot screen, so its first 10 frames only draw
            // the menu and ignore clicks.
            if (++slotFrames <= kSlotScreenDelay) {
                DrawMenu();
            } else {
                HandleSlotScreen();
                DrawSlotScreen();
            }
            break;
        case StartingSlot: StepStartingSlot(); break;
        case ToLesson: StepCurtain(SceneStageSelect); break;
        case ToRecords: StepCurtain(SceneRank); break;
        case Quitting: StepCurtain(SceneQuit); break;
        default: break;
    }
}

// Counter 0 to 24 draws the slot screen under the fade. At 25 the slot is loaded. A slot never
// started is marked, and its opening scene is started. If that scene starts, counter becomes 26
// and the later frames wait for it to finish. Otherwise the code falls straight through to stage
// select. A slot already started also leaves at 25.
void CTaskTitle::StepStartingSlot() {
    if (counter < kCurtainFrames) {
        ++counter;
        fadeFlag = 1;
        DrawSlotScreen();
        return;
    }
    if (counter == kCurtainFrames) {
        LoadSlot(CurrentSlot);
        if (SlotFlags.started == 0) {
            MarkSlotStarted();
            if (StartStoryScene("Opening.as")) {
                counter = kWaitingForOpening;
                return;
            }
        }
    } else if (!IsStorySceneFinished()) {
        return;
    }
    LessonMode = 0;
    Leave(SceneStageSelect);
}

void CTaskTitle::StepCurtain(std::int32_t next) {
    if (counter < kCurtainFrames) {
        ++counter;
        DrawMenu();
        return;
    }
    // Only the lesson item's curtain turns lesson mode on. The other curtains leave it as it is.
    if (state == ToLesson) LessonMode = 1;
    Leave(next);
}

void CTaskTitle::HandleMenu() {
    // Zeroing openingFrame makes Step show the opening again from its start on the next frame.
    if (FreshKey(DIK_ESCAPE)) openingFrame = 0;

    const int found = MenuItemAt(MouseNow.x, MouseNow.y);
    if (found < 0) {
        for (HoverPulse& pulse : pulses) pulse.Rest();
        return;
    }
    for (int item = 0; item < MenuItemCount; ++item)
        if (item != found) pulses[std::size_t(item)].Rest();
    HoverPulse& pulse = pulses[std::size_t(found)];
    // The hover sound plays on the first frame over an item, while its pulse is still 0. The
    // fourth picture is silent.
    if (pulse.value == 0 && found != FourthItem) PlayHoverSound();
    pulse.Step();
    if (!FreshLeftClick()) return;

    switch (found) {
        case StartItem:
            PlayDecideSound();
            state = SlotScreen;
            slotFrames = 0;
            slotMode = ChooseSlot;
            // A fade-in still under way ends here: the slot screen draws its curtain from the
            // same flag and counter.
            fadeFlag = 0;
            counter = 0;
            break;
        case LessonItem:
            PlayDecideSound();
            state = ToLesson;
            break;
        case RecordsItem:
            PlayDecideSound();
            state = ToRecords;
            counter = 0;
            break;
        case QuitItem:
            state = Quitting;
            counter = 0;
            break;
        default:
            break;
    }
    // The chosen item's pulse rests after any click on it, so its hover sound can play again
    // later.
    pulse.Rest();
}

// Left clicks move between ChooseSlot, ChooseSlotToEmpty and ConfirmEmpty. The delete box toggles
// the first two. In ChooseSlot a slot click starts that slot; in ChooseSlotToEmpty it asks for
// confirmation. Either confirm button then returns to ChooseSlot with CurrentSlot at 0.
void CTaskTitle::HandleSlotScreen() {
    const int x = MouseNow.x, y = MouseNow.y;
    const bool click = FreshLeftClick();
    if (slotMode == ConfirmEmpty) {
        const int before = confirmHover;
        // 1 is the confirm button, 2 is cancel and 0 is neither. The sound plays only on moving
        // onto a button, not off one.
        confirmHover = kConfirmButton.Holds(x, y) ? 1 : kCancelButton.Holds(x, y) ? 2 : 0;
        if (confirmHover != before && confirmHover != 0) PlayHoverSound();
        if (click && confirmHover != 0) {
            if (confirmHover == 1) {
                ResetSlot(CurrentSlot, summaries);
                PlayDecideSound();
            }
            slotMode = ChooseSlot;
            CurrentSlot = 0;
            confirmHover = slotHover = 0;
        }
    } else {
        const int before = slotHover;
        slotHover = SlotItemAt(x, y);
        if (slotHover != before && slotHover != 0) PlayHoverSound();
        if (click && slotHover >= 1 && slotHover <= SlotCount) {
            // Panels are 1-based in slotHover. For example, the lower-left panel (3) selects slot
            // 2.
            CurrentSlot = slotHover - 1;
            if (slotMode == ChooseSlot) {
                state = StartingSlot;
                counter = 0;
                PlayDecideSound();
            } else {
                slotMode = ConfirmEmpty;
            }
        } else if (click && slotHover == kDeleteButton) {
            slotMode = slotMode == ChooseSlot ? ChooseSlotToEmpty : ChooseSlot;
        }
    }

    // A right click goes back one level: from ConfirmEmpty to ChooseSlotToEmpty, from
    // ChooseSlotToEmpty to ChooseSlot, and from ChooseSlot to the menu.
    if (!FreshRightClick()) return;
    if (slotMode == ChooseSlotToEmpty) {
        slotMode = ChooseSlot;
        slotHover = confirmHover = 0;
    } else if (slotMode == ConfirmEmpty) {
        slotMode = ChooseSlotToEmpty;
        confirmHover = 0;
    } else {
        state = Menu;
        counter = 0;
        CurrentSlot = 0;
        slotMode = ChooseSlot;
        slotHover = confirmHover = 0;
    }
}
