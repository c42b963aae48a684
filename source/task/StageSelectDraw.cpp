// The stage select's frame: the world picture with its panels and marks, the parts of free
// and lesson mode, the info text of the hovered panel, the leave dialog, the doll cursor and
// the fades. The order of the batches' renders decides what lies on top.

#include <algorithm>

#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "source/schedule/sys/_sys_interface.h"
#include "source/task/InputGlobals.h"
#include "source/task/SaveFiles.h"
#include "source/task/ShellQuads.h"
#include "source/task/StageSelect.h"
#include "source/task/StageSelectGlobals.h"

namespace {

using namespace shellquads;

constexpr std::uint32_t kBlack = 0xFF000000u;

// "☆Ｇｅｔ："
constexpr char kStarLine[] = "\x81\x99\x82\x66\x82\x85\x82\x94\x81\x46";

struct Corner {
    float x, y;
};
// Top-left corners of the stage panels, in the same order and positions as the hit boxes in
// StageSelect.cpp.
constexpr Corner kPanelCorners[8] = {{22, 198}, {132, 198}, {242, 198}, {22, 288},
                                     {242, 288}, {22, 378}, {132, 378}, {242, 378}};

// One large digit (25 x 35) of the world picture.
void LargeDigit(CSprite2D* sprite, int digit, float x, float y) {
    // Digit d reads from x = 25·d on row 672, so 7 reads from x 175.
    Quad(sprite, {x, y, 25, 35}, {25.0f * float(digit), 672, 25, 35});
}

// A number of one or two large digits: below 10 at `one`, else its tens at `tens` and its ones
// at `ones`. Held to 0..99, the two places the picture has.
void LargeNumber(CSprite2D* sprite, int value, float one, float tens, float ones, float y) {
    // 7 is drawn at `one`; 23 draws 2 at `tens` and 3 at `ones`; 150 is held to 99.
    value = std::clamp(value, 0, 99);
    if (value < 10) {
        LargeDigit(sprite, value, one, y);
    } else {
        LargeDigit(sprite, value / 10, tens, y);
        LargeDigit(sprite, value % 10, ones, y);
    }
}

std::int32_t StoredCount(int panel) {
    // 0 for an index outside the main stages; a nonzero count draws the panel's overlay and hides
    // its hover highlight in story mode.
    const std::int64_t index = std::int64_t(CurrentWorld) * 8 + panel;
    if (index < 0 || index >= MainStageCount) return 0;
    return StarCountTable[std::size_t(index)];
}

}  // namespace

void CTaskStageSelect::Draw() {
    // All batches begin before anything is queued; they are rendered below with the picture and
    // parts first, then the texts, the dim and dialog, the cursor and the fade.
    for (const Sheet* sheet : {&world_, &dialog_, &parts_, &cursor_, &black_}) CSprite2D::Begin(sheet->sprite);
    CFontSprite2D::Begin(SystemGlyphFont, 0);
    CFontSprite2D::Begin(glyphs_, 0);

    DrawWorldPicture();
    DrawParts();
    const bool dialogOpen = state == LeaveDialog;
    if (dialogOpen) {
        // Queued now but rendered after the texts, so the dim and dialog cover them.
        Quad(black_.sprite, kWholeWindow, kBlackTexel, 0x32FFFFFFu);
        Quad(dialog_.sprite, {140, 90, 360, 300}, {0, 0, 360, 300});
    }
    EndAndRender(world_.sprite);
    EndAndRender(parts_.sprite);

    DrawTexts();
    // Its batch is rendered after the dialog, so only the fade lies over the cursor.
    Quad(cursor_.sprite, {float(MouseNow.x), float(MouseNow.y), 37, 40}, {1, 0, 38, 40});

    for (CFontSprite2D* font : {SystemGlyphFont, glyphs_}) {
        CFontSprite2D::End(font);
        CFontSprite2D::Render(font);
    }
    if (dialogOpen) EndAndRender(black_.sprite);
    EndAndRender(dialog_.sprite);
    EndAndRender(cursor_.sprite);
    DrawFade(dialogOpen);
}

void CTaskStageSelect::DrawWorldPicture() {
    CSprite2D* sprite = world_.sprite;
    Quad(sprite, kWholeWindow, kWholeWindow);
    const bool story = !LessonMode && StoryMode;
    const bool lesson = LessonMode != 0;

    if (story) {
        for (int panel = 0; panel < 8; ++panel) {
            if (StoredCount(panel) == 0) continue;
            Quad(sprite, {kPanelCorners[panel].x, kPanelCorners[panel].y, 100, 80}, {0, 480, 100, 80});
        }
    }
    if (BossPanelOpen()) {
        Quad(sprite, {132, 288, 100, 80}, {hover == BossPanel ? 102.0f : 0.0f, 560, 100, 80});
        Quad(sprite, {172, 338, 55, 26}, {152, 642, 55, 26});
    }
    // A panel with a map is highlighted in lesson mode, and elsewhere only while it has no stored
    // stars.
    if (hover >= 1 && hover <= 8 && PanelMap(hover - 1) && (lesson || StoredCount(hover - 1) == 0)) {
        const Corner& c = kPanelCorners[hover - 1];
        Quad(sprite, {c.x, c.y, 100, 80}, {100, 480, 100, 80});
    }
    if (!lesson) {
        // The label "world-stage"; a world beyond the eight glyphs shows none.
        const bool worldGlyph = CurrentWorld >= 0 && CurrentWorld < 8;
        for (int panel = 0; panel < 8; ++panel) {
            if (!PanelMap(panel)) continue;
            const Corner& c = kPanelCorners[panel];
            // World 2, panel 5: the world glyph reads from x 34, the separator from x 136 and the
            // panel glyph from x 85.
            if (worldGlyph) Quad(sprite, {c.x + 46, c.y + 42, 15, 26}, {17.0f * float(CurrentWorld), 642, 15, 26});
            Quad(sprite, {c.x + 61, c.y + 42, 17, 26}, {136, 642, 17, 26});
            Quad(sprite, {c.x + 76, c.y + 42, 17, 26}, {17.0f * float(panel), 642, 17, 26});
        }
    }
    if (story) {
        LargeNumber(sprite, WorldStarTotal, 430, 410, 430, 155);
        const int threshold = CurrentWorld >= 0 && CurrentWorld < 8 ? BossMapTable[std::size_t(CurrentWorld)].starThreshold : 0;
        // The threshold always shows two digits: 7 as 0 and 7, and a world outside 0..7 shows 00.
        LargeDigit(sprite, threshold / 10 % 10, 460, 185);
        LargeDigit(sprite, threshold % 10, 480, 185);
    }
    if (lesson) {
        Quad(sprite, {20, 75, 330, 105}, {640, 115, 330, 105});
        // Page over page count, both from 1: CurrentWorld 0 with lastPage 2 shows 1 and 3.
        LargeNumber(sprite, CurrentWorld + 1, 190, 170, 200, 125);
        LargeNumber(sprite, lastPage + 1, 274, 254, 284, 125);
    }
}

void CTaskStageSelect::DrawParts() {
    CSprite2D* sprite = parts_.sprite;
    const bool free = !LessonMode && !StoryMode;
    if (free) {
        // Only free mode has the arrows; while hovered they read from x 112 or 168 instead of 0 or
        // 56.
        Quad(sprite, {5, 144, 55, 47}, {hover == PreviousArrow ? 112.0f : 0.0f, 0, 55, 47});
        Quad(sprite, {318, 144, 55, 47}, {hover == NextArrow ? 168.0f : 56.0f, 0, 55, 47});
    }
    // Hovered, the button reads from another source and sits 2 pixels further right.
    if (free || (LessonMode && MaxProgress != 0)) {
        if (hover == ModeButton)
            Quad(sprite, {422, 120, 78, 75}, {328, 0, 78, 75});
        else
            Quad(sprite, {420, 120, 78, 75}, {249, 0, 78, 75});
    }
}

void CTaskStageSelect::DrawTexts() {
    const std::string* info = nullptr;
    if (hover == BossPanel && infoValid) {
        info = &bossText;
    } else if (hover >= 1 && hover <= 8 && infoValid && PanelMap(hover - 1)) {
        info = &hoveredText;
    } else {
        hoveredText.clear();
    }
    if (info) {
        const std::vector<std::string_view> lines = InfoTextLines(*info);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines are 20 pixels apart from y 330; a black copy 2 pixels right and down lies
            // under the white text.
            const int y = 330 + 20 * int(i);
            CFontSprite2D::DrawText(glyphs_, lines[i], 365, y + 2, kDepth, kBlack);
            CFontSprite2D::DrawText(glyphs_, lines[i], 363, y, kDepth, kWhite);
        }
    }

    // A hovered story stage shows its stored count against the map's star count.
    if (!LessonMode && StoryMode && hover >= 1 && hover <= 8) {
        CFontSprite2D::DrawText(SystemGlyphFont, kStarLine, 365, 410, kDepth, kWhite);
        CFontSprite2D::DrawText(SystemGlyphFont, StarRatioText(StoredCount(hover - 1), hoveredStars), 445, 410, kDepth,
                                kWhite);
    }

    if (LessonMode || !StoryMode) {
        for (int panel = 0; panel < 8; ++panel) {
            if (!PanelMap(panel)) continue;
            const Corner& c = kPanelCorners[panel];
            const auto lines = PanelNameLines(PanelNames[panel]);
            CFontSprite2D::DrawText(glyphs_, lines[0], int(c.x) + 5, int(c.y) + 10, kDepth, kWhite);
            if (!lines[1].empty()) CFontSprite2D::DrawText(glyphs_, lines[1], int(c.x) + 5, int(c.y) + 25, kDepth, kWhite);
        }
    }
}

void CTaskStageSelect::DrawFade(bool dialogOpen) {
    int alpha;
    if (fadeIn) {
        // Alpha starts at 255 and falls by 10 a frame; after kFadeInFrames, counter returns to 0
        // for Step's waits and fade outs.
        alpha = 255 - 10 * counter;
        if (++counter > kFadeInFrames) {
            fadeIn = 0;
            counter = 0;
        }
    } else {
        // Step raises counter, so alpha is 0 while choosing and reaches 250 at the end of the fade
        // to the title or a stage.
        alpha = 10 * counter;
    }
    Quad(black_.sprite, kWholeWindow, kBlackTexel, WhiteWithAlpha(alpha));
    if (!dialogOpen) EndAndRender(black_.sprite);
}
