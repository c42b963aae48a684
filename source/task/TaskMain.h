#pragma once
// The in-stage scene: one stage played from its intro to its result. It owns the stage's
// sounds and sprite sheets, runs the frame (intro, pause menu, play, the end of a try, retry,
// clear and world clear) and serves the stage objects: they reach it only as StageServices
// (sounds by id, boss flags, boss score, cursor warp) and StageCanvas (quads on its sheets).

#include <array>
#include <cstdint>

#include "source/stage/StageCanvas.h"
#include "source/stage/StageServices.h"
#include "zql/schedule/Function.h"

class CSprite2D;
class CTexture;
struct CPlayer;

// A sheet: its texture and the sprite batch bound to it; both null when not loaded.
struct SheetPair {
    CTexture* texture = nullptr;
    CSprite2D* sprite = nullptr;
};

// Switch of the debug numbers drawn over a stage; nothing in the game sets it.
extern std::uint8_t DebugOverlay;

class CTaskMain final : public zql::schedule::CFunction, public StageServices, public StageCanvas {
public:
    static constexpr int kSoundSlots = 35;  // slot 0 the music, 1 to 34 the effects
    static constexpr int kBossFlagCount = 16;
    static constexpr int kStageTextSize = 256;
    static constexpr int kNoResult = 2943;

    // MainState values.
    enum State { Playing = 0, LeavingToSelect = 1, LeavingToTitle = 2, Retry = 3, StageClear = 4, WorldClear = 5 };
    // ViewMode values.
    enum Mode { Play = 0, PauseMenu = 1, LookAround = 2, IntroRising = 3, IntroFalling = 4 };

    // The running scene, or null.
    static CTaskMain* Current;

    CTaskMain();
    ~CTaskMain() override;

    void OnStart() override;
    void OnEnd() override;
    void Update(std::uint32_t phaseBit) override;

    // StageServices.
    void PlaySe(int id) override;
    void PauseSe(int id) override;
    void StopSe(int id) override;
    void SetBossFlag(int kind) override;
    bool BossFlag(int kind) const override;
    void ComputeBossScore() override;
    void WarpMouse(float x, float y) override;
    void PlayBgm();

    // StageCanvas: quads into the scene's sheets; a sheet not loaded draws nothing.
    void DrawRect(StageSheet sheet, const StageRect& dst, const StageRect& src, float z = kDepth,
                  std::uint32_t colour = kWhite) override;
    void DrawRectRotated(StageSheet sheet, const StageRect& dst, const StageRect& src, std::uint32_t angle,
                         float z = kDepth, std::uint32_t colour = kWhite) override;

    // One frame of the scene (inside the kit's begin and end of scene).
    void Step();
    // Draws the frame of a stage in play.
    void Draw();

    // The flag of a boss kind's table entry; false for an index outside 0 to 15.
    bool BossFlagAt(int index) const;
    bool AnyBossFlag() const;
    const SheetPair& Sheet(StageSheet sheet) const { return sheets_[static_cast<int>(sheet)]; }
    int SoundHandle(int slot) const { return slot >= 0 && slot < kSoundSlots ? sounds[slot] : -1; }

    int MainState = Playing;
    int ViewMode = Play;
    int stateCounter = 0;
    int elevatorCheck = 0;
    int pauseHover = 0;
    int frameRate = 60;
    int resultTime = kNoResult;
    int score = kNoResult;
    std::array<char, kStageTextSize> stageText{};
    std::array<std::uint8_t, kBossFlagCount> BossFlags{};
    std::uint8_t staffRollPending = 0;
    int introCounter = 0;
    std::array<int, kSoundSlots> sounds{};
    float savedCursorX = 0.0f;
    float savedCursorY = 0.0f;

private:
    void ReadStageText();
    void LoadResources();
    void LoadSheet(StageSheet sheet, const char* file, const char* entry);
    void ReleaseResources();
    void ClearObjects();
    void PlaceFirstCamera(bool atOrPast);
    void LoadMap();
    void EndTask(std::int32_t next);
    void LeaveToSelect();
    void LeaveToTitle();

    // The frame (TaskMainStep.cpp).
    void StepState();
    void HandleKeys();
    void TogglePause();
    void ScrollAtEdges();
    void UpdateIntro();
    void UpdatePauseMenu();
    void UpdatePlay();
    void DeathStep(CPlayer& player);
    void ResetStage();
    void FinishClear();
    void StartWorldClearScene();
    void ComputeStageScore();
    void UpdateGoalResult();

    // Drawing (TaskMainDraw.cpp).
    void Quad(StageSheet sheet, const StageRect& dst, const StageRect& src, std::uint32_t colour = kWhite);
    void DrawPanel(const CPlayer& player);
    void DrawPauseMenu();
    void DrawIntroCards();
    void DrawDoll(const CPlayer& player);
    void DrawLostTry(const CPlayer& player);
    void DrawResults(const CPlayer& player);
    void DrawResultPieces(const CPlayer& player, int shownAbove);
    void DrawDebugNumbers(const CPlayer& player);
    void RenderSheets();

    std::array<SheetPair, kStageSheetCount> sheets_{};
    bool started_ = false;
};
