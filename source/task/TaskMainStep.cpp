// The in-stage scene's frame: looping sounds, the state machine, and by view mode the intro,
// the pause menu with its look-around, or play.

#include "kit/Kit.h"
#include "kit/Trace.h"
#include "kit/sound/KitSound.h"
#include "source/schedule/GameMain.h"
#include "source/schedule/SceneLoop.h"
#include "source/stage/EnemyGrid.h"
#include "source/stage/GameWorld.h"
#include "source/stage/Map.h"
#include "source/stage/StageInput.h"
#include "source/stage/View.h"
#include "source/task/InputGlobals.h"
#include "source/task/SaveFiles.h"
#include "source/task/StageScore.h"
#include "source/task/StageSelectGlobals.h"
#include "source/task/StoryStart.h"
#include "source/task/TaskMain.h"
#include "zql/schedule/Process.h"

namespace {

// PlaySe and StopSe take ids, while KitSound::IsPlaying is given sounds at a slot. The time
// warning is id 27 but is checked at slot 29, and the time stop is id 13 checked at slot 15. Each
// id and slot pair must change together.
constexpr int kElevatorId = 5;
constexpr int kTimeStopId = 13;
constexpr int kTimeWarningId = 27;
constexpr int kTimeWarningSlot = 29;
constexpr int kTimeStopSlot = 15;
constexpr int kHoverId = 3;
// Kind values matched against the kind fields of enemies and objects.
constexpr int kSorvinKind = 40;
constexpr int kFallingBlockKind = 162;

constexpr int kKeyEscape = 1;
constexpr int kKeyFirstRate = 2;  // keys 1 to 4: 60, 80, 100, 120 frames per second

// Frames each leaving state waits in black.
constexpr int kLeaveFrames = 15;
// Leaving for the title waits 5 black frames rather than 15.
constexpr int kTitleFrames = 5;
// The world-clear state's counter once the story scene has been asked for.
constexpr int kWaitingForStory = 210;
// While counter is between 15 and 199 the scene has not been started. Jumping to 210 makes every
// later frame only poll for the scene's end, so the scene is started once.
constexpr int kStoryStarted = 200;

// Both the death fall and the caught doll count counter up to 141 and stop there. At 141 the
// caught-doll branch gives control back.
constexpr int kDeadCounterEnd = 140;
// The boss result counter climbs to 278 and stops. A click before then jumps to 278, and a click
// at 278 moves on to the world clear.
constexpr int kBossResultAt = 278;
// Once the counter passes 150, the listed bosses and the falling blocks keep moving while
// everything else stays frozen.
constexpr int kBossDefeatMotionAfter = 150;
// The first goal click before 355 jumps there and computes the score. A later click ends the
// stage.
constexpr int kGoalSkipTo = 355;

// Bosses whose defeated motion plays on under the boss result: every boss kind but Istrel's.
constexpr int kDefeatedMotionKinds[] = {50, 54, 80, 82, 110, 112, 114, 120, 124, 130, 132, 134, 140, 146};

// Both edges count: kRetryButton holds x from 60 to 280 and y from 260 to 360, ends included.
struct Box {
    int left, top, right, bottom;  // bounds included
    bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Box kRetryButton{60, 260, 280, 360};
constexpr Box kReturnButton{340, 260, 560, 360};
// Five boxes of 101 px in a row, 9 px apart. UpdatePauseMenu reads them as retry, stage select,
// look around, title and resume.
constexpr Box kPauseItems[5] = {
    {35, 135, 135, 235}, {144, 135, 244, 235}, {253, 135, 353, 235}, {362, 135, 462, 235}, {471, 135, 571, 235},
};

// Once any of these is set, the try is over: UpdatePlay stops pulling the cursor back on screen,
// and the retry and return buttons apply after a death or capture.
bool TryEnded(const CPlayer& player) {
    return player.dead != 0 || player.dollCaught != 0 || player.goal == 1 || player.bossKO == 1;
}

// True while any enemy of this kind still has moved at 0. Step then keeps the elevator sound
// going.
bool SorvinOnElevator() {
    for (const auto& enemy : GameWorld::enemies)
        if (enemy->kind == kSorvinKind && enemy->moved == 0) return true;
    return false;
}

StageMouse StageMouseOf(const MouseData& m) {
    return StageMouse{m.x, m.y, m.click_l, m.click_r, m.dclick_l, m.st_l, m.st_r};
}

// Puts back the camera saved when the pause menu opened, undoing look-around and intro scrolling.
void RestoreCamera() {
    View.CameraX = View.SavedCameraX;
    View.CameraY = View.SavedCameraY;
}

}  // namespace

void CTaskMain::Step() {
    CPlayer* player = GameWorld::player.get();
    if (!player) return;

    // While play goes on, elevatorCheck cycles 0, 1, ..., 6, 0, so it equals 5 once every 7 frames
    // and the elevator check runs only then. A goal or knock-out holds it at 0 and stops the
    // elevator sound.
    if (player->bossKO || player->goal) {
        elevatorCheck = 0;
        StopSe(kElevatorId);
    } else {
        elevatorCheck = elevatorCheck >= 6 ? 0 : elevatorCheck + 1;
    }

    // The warning stays on while 10 or less is left on a limited clock and the try is running.
    // Otherwise it is stopped only if its slot is sounding.
    if (player->timeLeft <= 10 && player->hasLimit && !player->bossKO && !player->goal && player->dead == 0)
        PlaySe(kTimeWarningId);
    else if (KitSound::IsPlaying(sounds[kTimeWarningSlot], 0))
        StopSe(kTimeWarningId);

    if (elevatorCheck == 5 && player->moved && !SorvinOnElevator()) StopSe(kElevatorId);

    StepState();
}

// The leaving, retry and clear states count frames and return before any drawing, so their frames
// stay black. All other states fall through to drawing, keys and an update chosen by view mode.
void CTaskMain::StepState() {
    switch (MainState) {
        case LeavingToSelect:
            if (stateCounter < kLeaveFrames) ++stateCounter;
            else LeaveToSelect();
            return;
        case LeavingToTitle:
            if (stateCounter < kTitleFrames) ++stateCounter;
            else LeaveToTitle();
            return;
        case Retry:
            if (stateCounter < kLeaveFrames) {
                ++stateCounter;
                return;
            }
            // ResetStage runs first: it stops sounds, clears objects and puts the view back to the
            // intro. Only then is the map loaded and the camera placed.
            stateCounter = 0;
            MainState = Playing;
            ResetStage();
            LoadMap();
            PlaceFirstCamera(true);
            return;
        case StageClear:
            if (stateCounter < kLeaveFrames) ++stateCounter;
            else FinishClear();
            return;
        case WorldClear:
            if (stateCounter < kLeaveFrames) {
                ++stateCounter;
            } else if (stateCounter < kStoryStarted) {
                StartWorldClearScene();
                stateCounter = kWaitingForStory;
            } else if (IsStorySceneFinished()) {
                SetWindowCaption(kGameTitle);
                // With flag 15 set, the first pass plays the last clear scene and sets
                // staffRollPending. The state then runs again from counter 0, and
                // StartWorldClearScene picks the staff roll if no flag 0 to 6 is set. Once that
                // finishes, pending is set, so the state moves to StageClear.
                if (BossFlagAt(15) && !staffRollPending) {
                    staffRollPending = 1;
                    stateCounter = 0;
                } else {
                    MainState = StageClear;
                    stateCounter = 0;
                    staffRollPending = 0;
                }
            }
            return;
        default: break;
    }

    Kit3D::SetBlendingType(1);
    CPlayer& player = *GameWorld::player;
    // Draw runs before keys and update, so each frame shows the state left by the frame before.
    if (ViewMode >= Play && View.StageRunning) {
        // While Nelet's clock is stopped the doll stays where it was held: clicks and drawing
        // use that position.
        if (!player.control) {
            // HandleKeys writes CursorHistory entry 0 only while control is on, so without control
            // it still holds the last controlled position.
            MouseNow.x = static_cast<std::int32_t>(View.CursorHistoryX[0]);
            MouseNow.y = static_cast<std::int32_t>(View.CursorHistoryY[0]);
        }
        Input.now = StageMouseOf(MouseNow);
        Input.prev = StageMouseOf(MousePrev);
        Draw();
        HandleKeys();
        UpdatePlay();
    } else if (ViewMode >= IntroRising) {
        Draw();
        HandleKeys();
        UpdateIntro();
    } else {
        Draw();
        HandleKeys();
        UpdatePauseMenu();
    }
}

void CTaskMain::LeaveToSelect() {
    EndTask(SceneStageSelect);
    CurrentRecordIndex = 0;
}

void CTaskMain::LeaveToTitle() {
    EndTask(SceneTitle);
    CurrentWorld = 0;
    StoryMode = 1;
    CurrentRecordIndex = 0;
}

void CTaskMain::FinishClear() {
    CPlayer& player = *GameWorld::player;
    // The stored star count includes the clear, while the trace and the record take one off. For
    // example, 2 stars collected are saved as 3 and recorded as 2.
    player.starsGot += 1;  // the clear counts as one
    // Lesson mode saves nothing, so this line is the only outside record of a lesson's clear.
    kit::Trace(std::string("stage cleared: ") + StagePath + " with " + std::to_string(player.starsGot - 1) +
               " stars\n");
    if (!LessonMode) {
        SaveStarCounts(player.starsGot);
        SaveWorldProgress();
        SaveStageRecord(resultTime, score, player.starsGot - 1);
    }
    // A story-mode clear with flag 15 set goes back to the title; every other clear goes to stage
    // select.
    if (BossFlagAt(15) && !LessonMode && StoryMode == 1)
        LeaveToTitle();
    else
        LeaveToSelect();
}

void CTaskMain::StartWorldClearScene() {
    static constexpr const char* kWorldClear[7] = {"W1Clear.as", "W2Clear.as", "W3Clear.as", "W4Clear.as",
                                                   "W5Clear.as", "W6Clear.as", "W7Clear.as"};
    // The first flag set from 0 to 6 picks its scene: flag 2 gives W3Clear.as. With none of those
    // set and nothing pending, and flag 15 clear, no scene is started.
    for (int flag = 0; flag < 7; ++flag) {
        if (BossFlagAt(flag)) {
            StartStoryScene(kWorldClear[flag]);
            return;
        }
    }
    if (staffRollPending)
        StartStoryScene("Staffroll.as");
    else if (BossFlagAt(15))
        StartStoryScene("W8Clear.as");
}

void CTaskMain::HandleKeys() {
    const CPlayer& player = *GameWorld::player;
    // In play the 10-entry trail shifts one step each frame, so entry i holds the cursor as of i
    // frames earlier while control stayed on.
    if (ViewMode == Play) {
        for (int i = 9; i > 0; --i) {
            View.CursorHistoryX[i] = View.CursorHistoryX[i - 1];
            View.CursorHistoryY[i] = View.CursorHistoryY[i - 1];
        }
    }
    if (player.control) {
        View.CursorHistoryX[0] = static_cast<float>(MouseNow.x);
        View.CursorHistoryY[0] = static_cast<float>(MouseNow.y);
    }
    // Only a change of key acts, so a held key fires once. Keys 2 to 5 give 60, 80, 100 and 120
    // frames per second.
    if (KeyNow != KeyPrev) {
        if (KeyNow == kKeyEscape) {
            TogglePause();
        } else if (KeyNow >= kKeyFirstRate && KeyNow < kKeyFirstRate + 4) {
            frameRate = 60 + 20 * (KeyNow - kKeyFirstRate);
            Kit::SetFrameRate(frameRate);
        }
    }
    // A right click toggles pause, except while the doll is caught and control is off.
    if (FreshRightClick() && !(!player.control && player.dollCaught != 0)) TogglePause();
}

void CTaskMain::TogglePause() {
    const CPlayer& player = *GameWorld::player;
    // Once the try is dead, at the goal or knocked out, pausing is refused and play is forced back
    // on.
    if (player.dead > 0 || player.goal || player.bossKO) {
        View.StageRunning = true;
        ViewMode = Play;
        return;
    }
    // Entering the pause menu saves the camera and cursor, and leaving it restores both. Leaving
    // look-around only restores the camera. During the intro the view mode stays as it is.
    switch (ViewMode) {
        case Play:
            View.StageRunning = false;
            ViewMode = PauseMenu;
            View.SavedCameraX = View.CameraX;
            View.SavedCameraY = View.CameraY;
            savedCursorX = static_cast<float>(MouseNow.x);
            savedCursorY = static_cast<float>(MouseNow.y);
            PauseSe(kElevatorId);
            PauseSe(kTimeStopId);
            break;
        case PauseMenu:
            View.StageRunning = true;
            ViewMode = Play;
            RestoreCamera();
            ::WarpMouse(savedCursorX, savedCursorY);
            PauseSe(kElevatorId);
            PauseSe(kTimeStopId);
            break;
        case LookAround:
            ViewMode = PauseMenu;
            RestoreCamera();
            break;
        default:  // the intro goes on from its start view
            RestoreCamera();
            break;
    }
}

// Within 50 px of a screen edge the camera moves up to 5 px a frame. It stops at 0 or where the
// 640 by 380 view meets the map edge. For example, with MapWidthPx at 1000 and CameraX at 357, it
// moves 3 px and stops at 360.
void CTaskMain::ScrollAtEdges() {
    const int x = MouseNow.x;
    const int y = MouseNow.y;
    if (x <= 50 && View.CameraX > 0.0f) {
        for (int i = 0; i < 5 && View.CameraX > 0.0f; ++i) View.CameraX -= 1.0f;
    } else if (x >= 590) {
        for (int i = 0; i < 5 && static_cast<float>(View.MapWidthPx) > View.CameraX + 640.0f; ++i)
            View.CameraX += 1.0f;
    }
    if (y <= 50 && View.CameraY > 0.0f) {
        for (int i = 0; i < 5 && View.CameraY > 0.0f; ++i) View.CameraY -= 1.0f;
    } else if (y >= 430) {
        for (int i = 0; i < 5 && static_cast<float>(View.MapHeightPx) > View.CameraY + 380.0f; ++i)
            View.CameraY += 1.0f;
    }
}

void CTaskMain::UpdateIntro() {
    int& c = introCounter;
    // From 442 the counter climbs one a frame to 480, and the frame after that starts play. The c
    // >= 470 test is only reached once c is at 480 or more.
    if (c > 440 && c < 480) {
        ++c;
    } else if (c >= 470) {
        View.StageRunning = true;
        ViewMode = Play;
        c = 0;
        // The cursor is warped only when the map gives a start position. The trail is filled with
        // that start value, even the no-cursor value.
        const int startX = CurrentStage::map ? CurrentStage::map->cursorX : mapfile::kNoCursor;
        const int startY = CurrentStage::map ? CurrentStage::map->cursorY : mapfile::kNoCursor;
        if (startX != mapfile::kNoCursor) ::WarpMouse(static_cast<float>(startX), static_cast<float>(startY));
        View.CursorHistoryX.fill(static_cast<float>(startX));
        View.CursorHistoryY.fill(static_cast<float>(startY));
    } else if (ViewMode == IntroRising) {
        if (c < 154) c += 2;
        if (c >= 154) ViewMode = IntroFalling;
    } else {
        if (c >= 28) c -= 2;
        if (c < 28) ViewMode = IntroRising;
    }
    // A click skips to 442 and puts the camera back to its start view.
    if (FreshLeftClick() && c < 442) {
        c = 442;
        RestoreCamera();
    }
    if (c < 440) ScrollAtEdges();
}

void CTaskMain::UpdatePauseMenu() {
    const CPlayer& player = *GameWorld::player;
    // A try that ended while paused pushes the view back to play, so the menu branch below is
    // skipped.
    if (player.dead > 0 || player.goal || player.bossKO) {
        View.StageRunning = true;
        ViewMode = Play;
    }
    if (ViewMode < LookAround) {
        if (FreshLeftClick()) {
            const int x = MouseNow.x;
            const int y = MouseNow.y;
            if (kPauseItems[0].Holds(x, y)) {
                MainState = Retry;
            } else if (kPauseItems[1].Holds(x, y)) {
                MainState = LeavingToSelect;
            } else if (kPauseItems[2].Holds(x, y)) {
                ViewMode = LookAround;
            } else if (kPauseItems[3].Holds(x, y)) {
                MainState = LeavingToTitle;
            } else if (kPauseItems[4].Holds(x, y)) {
                // Same steps as resuming through TogglePause from the pause menu.
                View.StageRunning = true;
                ViewMode = Play;
                RestoreCamera();
                ::WarpMouse(savedCursorX, savedCursorY);
                PauseSe(kElevatorId);
                PauseSe(kTimeStopId);
            }
        }
    }
    if (ViewMode < LookAround) {
        // pauseHover is 1-based, with 0 for none. The sound plays on moving onto a different item,
        // and moving off every item is silent.
        int hover = 0;
        for (int i = 0; i < 5; ++i)
            if (kPauseItems[i].Holds(MouseNow.x, MouseNow.y)) hover = i + 1;
        if (hover != 0 && hover != pauseHover) PlaySe(kHoverId);
        pauseHover = hover;
    } else {
        ScrollAtEdges();
    }
}

void CTaskMain::UpdatePlay() {
    CPlayer& player = *GameWorld::player;
    const bool click = FreshLeftClick();

    // A click starts the count and further clicks do not restart it. It runs 1 to 13 and resets to
    // 0 at 14, so it is non-zero for 13 frames.
    if (click || player.clickAnim != 0) player.clickAnim += 1;
    if (player.clickAnim >= 14) player.clickAnim = 0;

    if (!TryEnded(player)) {
        // A copy is read because the warps take effect only on a later mouse read. MouseNow keeps
        // this frame's values.
        const MouseData m = MouseNow;
        if (m.y >= 480) ::WarpMouse(static_cast<float>(m.x), 479.0f);
        if (m.y < 0) ::WarpMouse(static_cast<float>(m.x), 1.0f);
        if (m.x >= 640) ::WarpMouse(640.0f, static_cast<float>(m.y));
        if (m.x < 0) ::WarpMouse(0.0f, static_cast<float>(m.y));
    }

    const auto lostTryButtons = [&] {
        if (!click) return;
        if (kRetryButton.Holds(MouseNow.x, MouseNow.y)) MainState = Retry;
        else if (kReturnButton.Holds(MouseNow.x, MouseNow.y)) MainState = LeavingToSelect;
    };

    // Only one branch runs per frame, in this priority: death, caught doll, knock-out, goal, then
    // normal play.
    if (player.dead > 0) {
        player.control = 1;
        StopSe(kTimeStopId);
        DeathStep(player);
        lostTryButtons();
    } else if (player.dollCaught == 1) {
        if (player.counter <= kDeadCounterEnd) ++player.counter;
        else player.control = 1;
        lostTryButtons();
    } else if (player.bossKO == 1) {
        // A knock-out during boss Istrel's time stop ends the stop: its loop would otherwise
        // sound on and the doll stay held through the result. The goal gives control back
        // itself, so the loop is checked on its own.
        player.control = 1;
        if (KitSound::IsPlaying(sounds[kTimeStopSlot], 0)) StopSe(kTimeStopId);
        if (click) {
            if (player.counter < kBossResultAt) player.counter = kBossResultAt;
            else MainState = WorldClear;
        }
        if (player.counter > kBossDefeatMotionAfter) {
            for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) {
                CEnemyBASE& enemy = *GameWorld::enemies[i];
                for (int kind : kDefeatedMotionKinds) {
                    if (enemy.kind == kind) {
                        enemy.Update();
                        break;
                    }
                }
            }
            for (std::size_t i = 0; i < GameWorld::objects.size(); ++i)
                if (GameWorld::objects[i]->kind == kFallingBlockKind) GameWorld::objects[i]->Update();
        }
        if (player.counter < kBossResultAt) ++player.counter;
    } else if (player.goal == 1) {
        if (click) {
            if (player.counter < kGoalSkipTo) {
                player.counter = kGoalSkipTo;
                ComputeStageScore();
                // Restoring full size sets height 78 and moves y and nextY up by the same 40, so
                // their difference is kept.
                if (player.small) {
                    player.small = 0;
                    player.height = 78;
                    player.y -= 40.0f;
                    player.nextY -= 40.0f;
                }
            } else {
                // Boss flags 1, 3 or 4 make the goal a world clear; otherwise it is a plain stage
                // clear.
                MainState = BossFlagAt(1) || BossFlagAt(3) || BossFlagAt(4) ? WorldClear : StageClear;
            }
        }
        UpdateGoalResult();
    } else {
        // The player updates before the enemies, and the enemies before the objects. The pass
        // object lasts only through the objects' loop.
        player.Update();
        for (std::size_t i = 0; i < GameWorld::enemies.size(); ++i) GameWorld::enemies[i]->Update();
        const EnemyGrid::Pass pushes;  // the objects move no enemy but by the extending blocks' pushes
        for (std::size_t i = 0; i < GameWorld::objects.size(); ++i) GameWorld::objects[i]->Update();
    }
}

// Nelet's fall off the screen after a death: up, then down ever faster.
void CTaskMain::DeathStep(CPlayer& player) {
    // The fall rises 2 px a frame through counter 20 (42 px). From 21 to 60 it falls 2 px on odd
    // counts and 1 px on even ones. It then falls 2 px a frame up to 100 and 3 px a frame up to
    // 140, and the counter stops at 141.
    const int c = player.counter;
    if (c <= 20) player.y -= 2.0f;
    else if (c <= 60) player.y += (c % 2 != 0) ? 2.0f : 1.0f;
    else if (c <= 100) player.y += 2.0f;
    else if (c <= 140) player.y += 3.0f;
    if (c <= kDeadCounterEnd) player.counter += 1;
}

// The leading :: calls the free function of the same name. resultTime and score pass through a
// StageResult and are copied back.
void CTaskMain::ComputeStageScore() {
    StageResult result{resultTime, score};
    ::ComputeStageScore(ScoreInputOf(*GameWorld::player), AnyBossFlag(), result);
    resultTime = result.resultTime;
    score = result.score;
}

void CTaskMain::UpdateGoalResult() {
    CPlayer& player = *GameWorld::player;
    StageResult result{resultTime, score};
    ::UpdateGoalResult(ScoreInputOf(player), AnyBossFlag(), player.counter, result);
    resultTime = result.resultTime;
    score = result.score;
    if (KitSound::IsPlaying(sounds[kTimeStopSlot], 0)) StopSe(kTimeStopId);
}

void CTaskMain::ResetStage() {
    savedCursorX = savedCursorY = 0.0f;
    KitSound::Stop(sounds[0], 0);
    // Sounds 0 to 20 are stopped and slot 0 is stopped directly before the music restarts. The
    // trail is emptied so no earlier cursor shows in the intro.
    for (int id = 0; id <= 20; ++id) StopSe(id);
    PlayBgm();
    resultTime = score = kNoResult;
    ClearObjects();
    ViewMode = IntroRising;
    View.StageRunning = false;
    introCounter = 0;
    View.CameraX = View.CameraY = View.SavedCameraX = View.SavedCameraY = 0.0f;
    View.CursorHistoryX.fill(StageView::kEmptyTrail);
    View.CursorHistoryY.fill(StageView::kEmptyTrail);
}
