#pragma once
// The stage select: one world (or one page of lesson stages) as eight stage panels around a
// boss panel. A click on a panel stores the map's path and record index and fades into the
// in-stage scene; a boss map first plays its introduction with the music stopped. Esc or a
// right click opens the dialog that leads back to the title. Story, lesson and free mode
// differ in the maps listed, the world shown, the boss panel and what a clear saves.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/task/ShellSheet.h"
#include "zql/schedule/Function.h"

class CFont;
class CFontSprite2D;
class CSprite2D;
class CTexture;

// First lines of the eight panels' map texts, at most 63 bytes each.
extern char PanelNames[8][64];

// The full-width ratio of a stage's stored star count over its map's stars plus one, as the
// star line of a hovered story stage shows it.
const char* StarRatioText(std::int32_t storedCount, std::int32_t mapStars);

// The info text's lines as they are drawn: cut at line feeds, at most four; the second line
// shows whenever the first ends in a line feed, and an empty rest after a later one ends it.
std::vector<std::string_view> InfoTextLines(std::string_view text);

// A panel name's two lines of at most 12 bytes each; a cut never splits a two-byte character
// (the second line then begins with it).
std::array<std::string_view, 2> PanelNameLines(std::string_view name);

class CTaskStageSelect final : public zql::schedule::CFunction {
public:
    static CTaskStageSelect* Current;

    enum State {
        Choosing = 0,
        ToTitle = 1,
        ToStage = 2,
        LeaveDialog = 3,
        BossCheck = 4,
        EnterStage = 5,
        BossIntro = 6,
        ToFreeMode = 7,
        ToLessonMode = 8,
        PreviousWorld = 9,
        NextWorld = 10,
    };
    // Hover values beyond the stage panels 1 to 8.
    enum Hover { NoHover = 0, BossPanel = 9, ModeButton = 10, PreviousArrow = 11, NextArrow = 12 };

    using Sheet = ShellSheet;

    CTaskStageSelect();
    ~CTaskStageSelect() override;

    void OnStart() override;
    void OnEnd() override;
    void Update(std::uint32_t phaseBit) override;

    // The caption of the current mode and world; needs no live stage select.
    static void SetCaption();

    void Step();

    // Whether the shown world's boss panel can be entered.
    bool BossPanelOpen() const;
    // The map name shown on stage panel k (0 to 7), or null for a panel without a map.
    const std::string* PanelMap(int panel) const;

    int state = Choosing;
    int counter = 0;
    std::uint8_t fadeIn = 1;
    int hover = NoHover;
    int previousHover = NoHover;
    int dialogHover = 0;
    int previousDialogHover = 0;
    std::vector<std::string> mapNames;
    int lastPage = 0;
    std::string hoveredText;
    std::string bossText;
    std::int32_t hoveredStars = 0;
    bool infoValid = false;

    int music = -1;
    std::array<int, 3> hoverSounds{-1, -1, -1};
    int decideSound = -1;

private:
    void Load();
    void ScanMaps();
    void LoadStageNames();
    void LoadWorldPicture();
    void ReleaseResources();
    void HandleInput();
    void HandleDialog(bool click);
    void HandlePanelClick();
    void HandleButtons(bool click);
    void ReadHoveredInfo(bool click);
    int HoverAt(int x, int y) const;
    bool BuildPanelPath(int panel);
    void PlaySound(int type);
    void PlayMusic();
    void Leave(std::int32_t next);

    // Drawing (StageSelectDraw.cpp).
    void Draw();
    void DrawWorldPicture();
    void DrawParts();
    void DrawTexts();
    void DrawFade(bool dialogOpen);

    std::string Folder() const;

    CFont* font_ = nullptr;
    CFontSprite2D* glyphs_ = nullptr;
    Sheet world_, parts_, dialog_, cursor_, black_;
};
