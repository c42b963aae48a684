// Drawing one frame of a stage: every quad goes into its sheet's batch, and the order of the
// batches' renders, not of the quads, decides what lies on top.

#include <algorithm>
#include <cstdio>

#include "kit/Kit.h"
#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "source/schedule/sys/_sys_interface.h"
#include "source/stage/GameWorld.h"
#include "source/stage/View.h"
#include "source/task/InputGlobals.h"
#include "source/task/StageDigits.h"
#include "source/task/StageScore.h"
#include "source/task/TaskMain.h"

namespace {

using S = StageSheet;

// White with the alpha byte of `alpha` (taken modulo 256).
std::uint32_t Fade(int alpha) { return (static_cast<std::uint32_t>(alpha) & 0xFFu) << 24 | 0xFFFFFFu; }

// The whole 640 x 480 window, covered by every full-screen black overlay.
constexpr StageRect kWholeWindow{0.0f, 0.0f, 640.0f, 480.0f};
// One texel of the Black sheet stretched over kWholeWindow, so the overlay's look comes from the
// Fade colour alone.
constexpr StageRect kBlackTexel{0.0f, 0.0f, 1.0f, 1.0f};

// One pause item's columns on the menu sheet: where its highlighted cut starts, how wide it is,
// and where the plain strip to its right begins, which is always left + width.
struct PausePiece {
    float left, width, rightStart;
};
// Items 1 to 5 sit side by side across the menu. For example, item 2 spans x 136 to 246, and its
// right strip runs from 246 to 640.
constexpr PausePiece kPauseItems[5] = {
    {0, 136, 136}, {136, 110, 246}, {246, 110, 356}, {356, 110, 466}, {466, 110, 576},
};

struct RankLetter {
    StageRect src;
    StageRect dst;
};
// Indexed by the clamped ScoreRank. Entry 2 stretches its 82-pixel-tall cut to 95 pixels, and the
// last entry is a 100 x 95 cut drawn from x 160.
constexpr RankLetter kRankLetters[6] = {
    {{0, 624, 65, 82}, {170, 310, 65, 82}},   {{65, 624, 65, 82}, {170, 310, 65, 82}},
    {{130, 624, 65, 82}, {170, 310, 65, 95}}, {{195, 624, 65, 82}, {170, 310, 65, 82}},
    {{260, 624, 65, 82}, {170, 310, 65, 82}}, {{325, 624, 100, 95}, {160, 310, 100, 95}},
};

// The sheets in the order their batches are rendered; the circle is rendered additively.
constexpr StageSheet kRenderOrder[] = {
    S::Background, S::ChipsLarge, S::ChipsSmall, S::Enemies, S::Fairies, S::Kovvi,   S::Istrel,
    S::IstrelEffect, S::Circle,   S::Yarrik,     S::YarrikEffect, S::Brisqa, S::Teskel, S::Gorvy,
    S::Fennil,     S::Black,      S::Partner,    S::Player,  S::Panel,   S::StageEffect, S::PauseMenu,
    S::Doll,
};

}  // namespace

// Every quad of the frame goes at the one depth kDepth, because layering comes from the batches'
// render order.
void CTaskMain::Quad(StageSheet sheet, const StageRect& dst, const StageRect& src, std::uint32_t colour) {
    DrawRect(sheet, dst, src, kDepth, colour);
}

// The player is dereferenced without a check, so a player must exist. All batches are opened
// first, filled in any order, then rendered. The font batch begins only after them, so debug
// numbers land above every sheet.
void CTaskMain::Draw() {
    CPlayer& player = *GameWorld::player;
    for (const SheetPair& pair : sheets_) CSprite2D::Begin(pair.sprite);

    // The source is clamped to 640 x 480, so the background follows the camera only up to 640 and
    // 480. A camera at x 900 still reads from x 640.
    Quad(S::Background, kWholeWindow,
         {std::min(View.CameraX, 640.0f), std::min(View.CameraY, 480.0f), 640.0f, 480.0f});

    player.Draw();
    GameWorld::DrawMapObjects();
    GameWorld::DrawEnemies();

    DrawPanel(player);
    if (ViewMode == PauseMenu) DrawPauseMenu();
    if (ViewMode == IntroRising || ViewMode == IntroFalling) DrawIntroCards();
    DrawDoll(player);
    // The lost-try overlay shows while the player is dead or while the doll is caught.
    if (player.dead != 0 || player.dollCaught == 1) DrawLostTry(player);
    DrawResults(player);

    RenderSheets();
    CFontSprite2D::Begin(SystemGlyphFont, 0);
    if (DebugOverlay) DrawDebugNumbers(player);
}

void CTaskMain::DrawPanel(const CPlayer& player) {
    Quad(S::Panel, {0, 380, 640, 100}, {0, 0, 640, 100});
    // With a time limit, the time left is drawn. Without one, three copies of glyph 9 stand at x
    // 30, 51 and 72.
    if (player.hasLimit) {
        DrawDigits(*this, DigitGlyphs::Small, player.timeLeft, 93.0f, 21.0f, 425.0f);
    } else {
        for (float x : {30.0f, 51.0f, 72.0f}) Quad(S::Panel, {x, 425, 17, 25}, DigitSource(DigitGlyphs::Small, 9));
    }
    // Star counts end where their single digit would stand, so counts above 9 grow leftward.
    DrawDigits(*this, DigitGlyphs::Small, player.starsGot, 210.0f + 17.0f, 17.0f, 430.0f);
    DrawDigits(*this, DigitGlyphs::Small, player.starTotal, 242.0f + 17.0f, 17.0f, 430.0f);
    // One count per key colour, each ending at its own x, 44 pixels apart.
    const float keyRight[CPlayer::kKeyColours] = {541.0f, 585.0f, 629.0f};
    for (int colour = 0; colour < CPlayer::kKeyColours; ++colour)
        DrawDigits(*this, DigitGlyphs::Small, player.keys[static_cast<std::size_t>(colour)], keyRight[colour], 17.0f,
                   430.0f);
}

void CTaskMain::DrawPauseMenu() {
    // Without a hovered item, the whole plain menu (sheet rows 0 to 130) is one quad.
    if (pauseHover < 1 || pauseHover > 5) {
        Quad(S::PauseMenu, {0, 100, 640, 130}, {0, 0, 640, 130});
        return;
    }
    // A hovered item splits the menu into a top strip, the part left of the item, the item taken
    // from the highlighted copy at source y 130, and the part to its right. For item 3 these are 0
    // to 246, 246 to 356 and 356 to 640.
    const PausePiece& item = kPauseItems[pauseHover - 1];
    Quad(S::PauseMenu, {0, 100, 640, 35}, {0, 0, 640, 35});
    // Item 1 starts at x 0, so it has no left part.
    if (pauseHover > 1) Quad(S::PauseMenu, {0, 135, item.left, 95}, {0, 35, item.left, 95});
    Quad(S::PauseMenu, {item.left, 136, item.width, 95}, {item.left, 130, item.width, 95});
    Quad(S::PauseMenu, {item.rightStart, 135, 640 - item.rightStart, 95},
         {item.rightStart, 35, 640 - item.rightStart, 95});
}

void CTaskMain::DrawIntroCards() {
    const int c = introCounter;
    // The first card fades in with alpha c + 101, from 101 at counter 0 to 255 at 154. From 155 to
    // 439 no card is drawn, and from 440 the second card is drawn opaque.
    if (c < 155)
        Quad(S::StageEffect, {165, 110, 300, 115}, {0, 0, 300, 115}, Fade(c + 101));
    else if (c >= 440)
        Quad(S::StageEffect, {220, 110, 180, 80}, {0, 115, 180, 80});
}

void CTaskMain::DrawDoll(const CPlayer& player) {
    const float x = static_cast<float>(MouseNow.x);
    const float y = static_cast<float>(MouseNow.y);
    // While caught, the doll rises one pixel per frame for counters 0 to 30. From 31 to 139 it
    // sinks from y - 29 to y + 79, and after that, or for a negative counter, it sits at the
    // cursor.
    if (player.dollCaught == 1) {
        const int c = player.counter;
        const float fc = static_cast<float>(c);
        if (c >= 0 && c <= 30) Quad(S::Doll, {x, y - fc, 40, 40}, {0, 40, 40, 40});
        else if (c >= 31 && c <= 139) Quad(S::Doll, {x, y - 60.0f + fc, 40, 40}, {0, 80, 40, 40});
        else Quad(S::Doll, {x, y, 40, 40}, {0, 80, 40, 40});
    } else {
        Quad(S::Doll, {x, y, 40, 40}, {0, 0, 40, 40});
    }

    const int a = player.clickAnim;
    if (a >= 1 && a <= 13) {
        // The click mark grows in steps: size 2 for frames 1 to 3, 4 for frames 4 to 7, and 6 for
        // frames 8 to 13. Each step takes its own source row, drawn 3 pixels up and left of the
        // cursor.
        const float size = a <= 3 ? 2.0f : a <= 7 ? 4.0f : 6.0f;
        const float srcY = a <= 3 ? 22.0f : a <= 7 ? 28.0f : 34.0f;
        Quad(S::Doll, {x - 3.0f, y - 3.0f, size, size}, {40, srcY, size, size});
    }

    // The cursor trail shows only in play and while the doll is free.
    if (ViewMode != Play || player.dollCaught != 0) return;
    for (std::size_t i = 0; i < View.CursorHistoryX.size(); ++i) {
        const float tx = View.CursorHistoryX[i];
        const float ty = View.CursorHistoryY[i];
        // Empty slots are skipped, and so is any point equal to the current cursor, so no dot lies
        // under the doll. Each 20 x 20 cut is shrunk to 10 x 10 at a 35-pixel offset.
        if (tx == StageView::kEmptyTrail || (tx == x && ty == y)) continue;
        Quad(S::Doll, {tx + 35.0f, ty + 35.0f, 10, 10}, {40, 0, 20, 20});
    }
}

void CTaskMain::DrawLostTry(const CPlayer& player) {
    // Fade keeps the counter modulo 256 as the alpha. Past counter 140 the three lost-try pieces
    // appear.
    Quad(S::Black, kWholeWindow, kBlackTexel, Fade(player.counter));
    if (player.counter <= 140) return;
    Quad(S::StageEffect, {60, 260, 220, 100}, {0, 415, 220, 100});
    Quad(S::StageEffect, {340, 260, 220, 100}, {220, 415, 220, 100});
    Quad(S::StageEffect, {160, 120, 350, 100}, {0, 310, 350, 100});
}

void CTaskMain::DrawResults(const CPlayer& player) {
    const int c = player.counter;
    if (player.bossKO) {
        // After a boss knock-out, the black fades in with alpha 2c - 300, from 2 at counter 151 to
        // 254 at 277.
        if (c >= 151 && c <= 277) {
            Quad(S::Black, kWholeWindow, kBlackTexel, Fade(2 * c - 300));
        } else if (c >= 278) {
            DrawResultPieces(player, -1);
            // This black is drawn after the pieces yet renders beneath them, because Black comes
            // before StageEffect in kRenderOrder.
            Quad(S::Black, kWholeWindow, kBlackTexel);
        }
    } else if (player.goal) {
        DrawResultPieces(player, c);
    }
    if (player.goal) {
        // At a goal, the black deepens as c - 200, from 1 at counter 201 to 154 at 354, then holds
        // at 155, so the result stays visible under it.
        if (c >= 201 && c <= 354) Quad(S::Black, kWholeWindow, kBlackTexel, Fade(c - 200));
        else if (c >= 355) Quad(S::Black, kWholeWindow, kBlackTexel, Fade(155));
    }
}

// The result's pieces that show at counter c (every piece when c is -1).
void CTaskMain::DrawResultPieces(const CPlayer& player, int c) {
    // With c = -1 every piece shows. Otherwise a piece shows once the counter is past its
    // threshold; at c = 181 only the pieces at 100, 160 and 180 show.
    const auto shown = [c](int threshold) { return c < 0 || c > threshold; };
    if (shown(100)) Quad(S::StageEffect, {150, 60, 330, 73}, {0, 200, 330, 73});
    if (shown(160)) Quad(S::StageEffect, {55, 180, 240, 35}, {0, 750, 240, 35});
    if (shown(180))
        DrawDigits(*this, DigitGlyphs::LargeTime, player.hasLimit ? player.timeLeft : player.elapsed, 426.0f, 42.0f,
                   170.0f);
    if (shown(200)) {
        Quad(S::StageEffect, {420, 180, 30, 43}, {385, 526, 30, 43});
        // Without a limit, a fixed cut from the sheet stands where the limit's digits would be.
        if (player.hasLimit)
            DrawDigits(*this, DigitGlyphs::LargeTime, player.timeLimit, 586.0f, 42.0f, 170.0f);
        else
            Quad(S::StageEffect, {460, 180, 60, 40}, {420, 525, 60, 40});
    }
    if (shown(240)) Quad(S::StageEffect, {90, 250, 210, 38}, {0, 710, 210, 38});
    if (shown(260)) DrawDigits(*this, DigitGlyphs::LargeStar, player.starsGot, 342.0f + 38.0f, 38.0f, 240.0f);
    if (shown(280)) {
        Quad(S::StageEffect, {420, 250, 30, 43}, {385, 580, 30, 43});
        DrawDigits(*this, DigitGlyphs::LargeStar, player.starTotal, 492.0f + 38.0f, 38.0f, 240.0f);
    }
    if (shown(320)) Quad(S::StageEffect, {55, 335, 90, 38}, {210, 710, 90, 38});
    if (shown(340)) {
        // The rank is clamped so that any ScoreRank result picks one of the six letters.
        const RankLetter& letter = kRankLetters[std::clamp(ScoreRank(score), 0, 5)];
        Quad(S::StageEffect, letter.dst, letter.src);
    }
    if (shown(360)) Quad(S::StageEffect, {265, 335, 110, 38}, {244, 750, 110, 38});
    if (shown(380)) {
        Quad(S::StageEffect, {540, 345, 115, 38}, {350, 750, 115, 38});
        Quad(S::StageEffect, {380, 420, 215, 38}, {0, 275, 215, 38});
        DrawDigits(*this, DigitGlyphs::Huge, score, 542.0f, 56.0f, 320.0f);
    }
}

// Each loaded sheet is ended and rendered in kRenderOrder. A sheet with no sprite, such as a boss
// sheet whose flags are off, is skipped.
void CTaskMain::RenderSheets() {
    for (StageSheet sheet : kRenderOrder) {
        CSprite2D* sprite = Sheet(sheet).sprite;
        if (!sprite) continue;
        CSprite2D::End(sprite);
        // The kit's blending type is switched to 2 for the circle alone and set back to 1 right
        // after.
        if (sheet == S::Circle) Kit3D::SetBlendingType(2);
        CSprite2D::Render(sprite);
        if (sheet == S::Circle) Kit3D::SetBlendingType(1);
    }
}

void CTaskMain::DrawDebugNumbers(const CPlayer& player) {
    char text[64];
    // Each number is drawn, ended and rendered at once, so the one text buffer can be rewritten
    // for the next number.
    const auto number = [&](int x, int y) {
        CFontSprite2D::DrawText(SystemGlyphFont, text, x, y, kDepth, kWhite);
        CFontSprite2D::End(SystemGlyphFont);
        CFontSprite2D::Render(SystemGlyphFont);
    };
    std::snprintf(text, sizeof text, "%d", MouseNow.x);
    number(100, 100);
    std::snprintf(text, sizeof text, "%d", MouseNow.y);
    number(100, 150);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(player.x));
    number(300, 300);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(player.y));
    number(300, 350);
    std::snprintf(text, sizeof text, "%f", static_cast<double>(View.CameraX));
    number(100, 400);
    std::snprintf(text, sizeof text, "%f", static_cast<double>(View.CameraY));
    number(100, 450);
    std::snprintf(text, sizeof text, "%d", player.blocked);
    number(300, 100);
}
