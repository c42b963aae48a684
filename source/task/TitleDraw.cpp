// The title's frames: the opening, the menu with its growing items and curtains, and the slot
// screen. Every picture lies on the title sheet unless said otherwise.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "source/schedule/sys/_sys_interface.h"
#include "source/task/InputGlobals.h"
#include "source/task/ShellQuads.h"
#include "source/task/Title.h"

namespace {

using namespace shellquads;

// Frames of the opening are counted by openingFrame. Below this frame the logo fades in at 2 alpha
// per frame: frame 60 draws it at alpha 120 and frame 119 at 238.
constexpr int kLogoOpaque = 120;
// Frames 120 to 159 show the logo whole; from this frame on the background, logo and character
// slide in.
constexpr int kTitleSlides = 160;
// From this frame the menu items slide in from the left; each reaches its place at rest exactly at
// kOpeningDone.
constexpr int kItemsSlide = 321;
// From this frame on, the opening draws the finished menu instead.
constexpr int kOpeningDone = 458;
// Key code passed to FreshKey; like a fresh left click, it skips the rest of the opening.
constexpr int kEnter = 28;

// A picture on the title sheet: its source rectangle and the top-left corner where it rests, drawn
// at its source size.
struct Picture {
    kit::Rect src;
    float x, y;  // the place at rest
    kit::Rect AtRest() const { return {x, y, src.w, src.h}; }
};

constexpr Picture kBackground{{384, 544, 640, 480}, 0, 0};
constexpr Picture kLogo{{0, 639, 269, 173}, 171, 32};
constexpr Picture kCharacter{{0, 0, 400, 414}, 240, 41};
// Start, lesson mode, records, the fourth picture and quit.
constexpr Picture kItems[CTaskTitle::MenuItemCount] = {
    {{0, 415, 160, 109}, 3, 106},   {{160, 415, 173, 111}, 22, 178}, {{333, 415, 162, 111}, 21, 236},
    {{0, 525, 169, 114}, 48, 303},  {{169, 526, 116, 97}, 73, 383},
};

// Where each part of one slot's panel is drawn. letterSrcY is the sheet row of the slot's letter
// picture; the rows lie 24 pixels apart from 68, the letter height. The total's place is in ints
// because DrawText takes whole pixels.
struct SlotPlaces {
    float panelX, panelY;
    float letterSrcY;
    float letterX, letterY;
    float emptyX, emptyY;
    float progressLabelX, progressLabelY;
    float progressX, progressY;
    float starsLabelX, starsLabelY;
    int totalX, totalY;
};
// Slots 0 to 3 form a two-by-two grid: panels at x 107 and 325, rows at y 74 and 239.
constexpr SlotPlaces kSlots[SlotCount] = {
    {107, 74, 68, 112, 85, 145, 135, 145, 115, 112, 150, 109, 185, 202, 183},
    {325, 74, 92, 328, 85, 361, 135, 361, 115, 328, 150, 325, 185, 418, 183},
    {107, 239, 116, 112, 251, 145, 301, 145, 281, 112, 316, 109, 351, 202, 349},
    {325, 239, 140, 328, 251, 361, 301, 361, 281, 328, 316, 325, 351, 418, 349},
};

// A slot whose files cannot be read shows which, and that its play is not kept, in place of
// its progress and stars: otherwise it would look like an empty slot, or one without stars.
constexpr std::uint32_t kFileNameColour = 0xFFFFD040u;
constexpr int kLineHeight = 18;

// Lists the file names one per line from 8 pixels right of and 54 below the panel's corner, then
// two white lines. For slot 0 with two files, the names sit at y 128 and 146 and the lines at 164
// and 182, with the plural wording.
void DrawUnreadableFiles(const SlotPlaces& at, const std::vector<std::string>& files) {
    const int x = int(at.panelX) + 8;
    int y = int(at.panelY) + 54;
    for (const std::string& file : files) {
        CFontSprite2D::DrawText(SystemGlyphFont, file, x, y, kDepth, kFileNameColour);
        y += kLineHeight;
    }
    CFontSprite2D::DrawText(SystemGlyphFont, "cannot be read;", x, y, kDepth, kWhite);
    CFontSprite2D::DrawText(SystemGlyphFont, files.size() == 1 ? "nothing is saved to it" : "nothing is saved to them",
                            x, y + kLineHeight, kDepth, kWhite);
}

// A menu item grown by its pulse p from its place at rest.
kit::Rect Grown(const Picture& item, int p) {
    // The item moves up by half its pulse and grows by p on each side while keeping its x, so it
    // spreads right and down; for p = 5 the start item becomes {3, 104, 170, 119}.
    const int rise = p / 2;  // whole pixels
    return {item.x, item.y - float(rise), item.src.w + 2.0f * float(p), item.src.h + 2.0f * float(p)};
}

}  // namespace

// Draws the opening frame chosen by openingFrame and advances it by one; once the opening is done
// or skipped, it parks the counter past kOpeningEnd.
void CTaskTitle::DrawOpening() {
    const int t = openingFrame;
    if (t >= kOpeningDone) {
        DrawMenu();
        // The increment at the end makes this 602, above kOpeningEnd, so the opening stops on the
        // next frame.
        openingFrame = 601;
    } else {
        // Both sprites are begun and ended every frame, even when the phase draws on only one.
        CSprite2D::Begin(logo_.sprite);
        CSprite2D::Begin(title_.sprite);
        if (t < kLogoOpaque) {
            Quad(logo_.sprite, kWholeWindow, kWholeWindow, WhiteWithAlpha(2 * t));
        } else if (t < kTitleSlides) {
            Quad(logo_.sprite, kWholeWindow, kWholeWindow);
        } else if (t < kItemsSlide) {
            // The character's slide stops after 100 frames: its x is 4*(160 - m), which is 640 at
            // frame 160, just off the right edge, and its rest x of 240 from frame 260. The logo's
            // x goes from -149 to its rest of 171 at frame 320.
            const int m = std::min(t - kTitleSlides, 100);
            Quad(title_.sprite, kBackground.AtRest(), kBackground.src);
            Quad(title_.sprite, {2.0f * float(t - kTitleSlides) - 149, 32, 269, 173}, kLogo.src);
            Quad(title_.sprite, {4.0f * float(160 - m), 41, 400, 414}, kCharacter.src);
        } else {
            // Each item's x is u2 minus a fixed offset, so at frame 458, where u2 = 274, every
            // item lands on its rest x: 274 - 271 = 3 for start and 274 - 201 = 73 for quit.
            const float u2 = 2.0f * float(t - kItemsSlide);
            // The start item already pulses while it slides, grown the way Grown grows it.
            const int p = pulses[StartItem].value;
            const int rise = p / 2;  // whole pixels
            Quad(title_.sprite, kBackground.AtRest(), kBackground.src);
            Quad(title_.sprite, kLogo.AtRest(), kLogo.src);
            Quad(title_.sprite, kCharacter.AtRest(), kCharacter.src);
            // The sliding copies of quit, records and start sit one pixel higher on the sheet.
            Quad(title_.sprite, {u2 - 201, 383, 116, 97}, {169, 525, 116, 97});
            Quad(title_.sprite, {u2 - 226, 303, 169, 114}, kItems[FourthItem].src);
            Quad(title_.sprite, {u2 - 253, 236, 162, 111}, {333, 414, 162, 111});
            Quad(title_.sprite, {u2 - 252, 178, 173, 111}, kItems[LessonItem].src);
            Quad(title_.sprite, {u2 - 271, 106.0f - float(rise), 160.0f + 2.0f * float(p), 109.0f + 2.0f * float(p)},
                 {0, 414, 160, 109});
        }
        EndAndRender(logo_.sprite);
        EndAndRender(title_.sprite);
    }
    // A fresh click or key skips straight to the menu; the increment below makes the counter 602.
    if (FreshLeftClick() || FreshKey(kEnter)) openingFrame = 601;
    ++openingFrame;
}

void CTaskTitle::DrawMenu() {
    CSprite2D::Begin(title_.sprite);
    CSprite2D::Begin(cursor_.sprite);
    CSprite2D::Begin(black_.sprite);

    CSprite2D* sprite = title_.sprite;
    Quad(sprite, kBackground.AtRest(), kBackground.src);
    Quad(sprite, kLogo.AtRest(), kLogo.src);
    Quad(sprite, kCharacter.AtRest(), kCharacter.src);
    // Each item is drawn once: at rest while its pulse is zero, grown otherwise. All resting items
    // come first, so every grown item lies over its neighbours; the fourth picture is never drawn
    // grown.
    auto atRest = [&](int item) {
        if (pulses[std::size_t(item)].value == 0) Quad(sprite, kItems[item].AtRest(), kItems[item].src);
    };
    auto grown = [&](int item) {
        const int p = pulses[std::size_t(item)].value;
        if (p > 0) Quad(sprite, Grown(kItems[item], p), kItems[item].src);
    };
    atRest(QuitItem);
    Quad(sprite, kItems[FourthItem].AtRest(), kItems[FourthItem].src);
    atRest(RecordsItem);
    atRest(LessonItem);
    atRest(StartItem);
    grown(StartItem);
    grown(LessonItem);
    grown(RecordsItem);
    grown(QuitItem);

    // The 40-pixel cursor picture has its corner at the mouse and is rendered after the items.
    Quad(cursor_.sprite, {float(MouseNow.x), float(MouseNow.y), 40, 40}, {0, 0, 40, 40});
    EndAndRender(title_.sprite);
    EndAndRender(cursor_.sprite);

    if (fadeFlag) {
        // The fade-in lightens by 10 alpha per frame: counter 0 gives full black and counter 10
        // gives alpha 155. Once counter passes kFadeInFrames, the flag clears and counter restarts
        // at 0.
        Quad(black_.sprite, kWholeWindow, kBlackTexel, WhiteWithAlpha(255 - 10 * counter));
        if (++counter > kFadeInFrames) {
            fadeFlag = 0;
            counter = 0;
        }
    } else if (counter > 0) {
        // The closing curtain is a black band from the top, 20 pixels per counter step, so at
        // counter 24 it is 480 tall and covers the window.
        Quad(black_.sprite, {0, 0, 640, 20.0f * float(counter)}, kBlackTexel);
    }
    EndAndRender(black_.sprite);
}

void CTaskTitle::DrawSlotScreen() {
    CSprite2D::Begin(title_.sprite);
    CSprite2D::Begin(cursor_.sprite);
    CSprite2D::Begin(black_.sprite);
    CFontSprite2D::Begin(bigFont_, 0);
    CFontSprite2D::Begin(SystemGlyphFont, 0);

    CSprite2D* sprite = title_.sprite;
    Quad(sprite, kBackground.AtRest(), kBackground.src);
    // In ConfirmEmpty no heading is drawn.
    if (slotMode == ChooseSlot) Quad(sprite, {108, 22, 435, 50}, {400, 240, 435, 50});
    else if (slotMode == ChooseSlotToEmpty) Quad(sprite, {108, 22, 360, 50}, {840, 240, 360, 50});

    for (int slot = 0; slot < SlotCount; ++slot) {
        const SlotPlaces& at = kSlots[slot];
        const bool hovered = slotHover == slot + 1;
        // A hovered panel uses a picture 205 pixels further right; both emptying modes use their
        // own pair from x 905.
        const float panelSrcX = slotMode == ChooseSlot ? (hovered ? 700.0f : 495.0f) : (hovered ? 1110.0f : 905.0f);
        Quad(sprite, {at.panelX, at.panelY, 205, 151}, {panelSrcX, 294, 205, 151});
        Quad(sprite, {at.letterX, at.letterY, 76, 24}, {1551, at.letterSrcY, 76, 24});
        // Unreadable files take the place of the summary, so neither the empty picture nor the
        // progress shows.
        if (const std::vector<std::string> unreadable = UnreadableSlotFiles(slot); !unreadable.empty()) {
            DrawUnreadableFiles(at, unreadable);
            continue;
        }
        const SlotSummary& summary = summaries[std::size_t(slot)];
        if (summary.progress == SlotNotStarted) {
            Quad(sprite, {at.emptyX, at.emptyY, 132, 27}, {1283, 68, 132, 27});
            continue;
        }
        // The sheet holds progress pictures 0 to 8 only.
        const int progress = std::clamp<std::int32_t>(summary.progress, 0, FinalProgress);
        Quad(sprite, {at.progressLabelX, at.progressLabelY, 132, 27}, {1283, 95, 132, 27});
        // Progress pictures lie 26 pixels apart from row 68, so progress 3 uses row 146.
        Quad(sprite, {at.progressX, at.progressY, 136, 26}, {1416, 68.0f + 26.0f * float(progress), 136, 26});
        Quad(sprite, {at.starsLabelX, at.starsLabelY, 79, 21}, {1283, 122, 79, 21});
        // Sixteen chars hold any 32-bit int in decimal, sign included.
        char total[16];
        std::snprintf(total, sizeof total, "%d", summary.starTotal);
        CFontSprite2D::DrawText(bigFont_, total, at.totalX, at.totalY, kDepth, kWhite);
    }

    // The bottom button has one picture for choosing a slot and another for both emptying modes.
    Quad(sprite, {162, 407, 307, 51}, {0, slotMode == ChooseSlot ? 813.0f : 866.0f, 307, 51});
    if (slotMode == ConfirmEmpty) {
        Quad(sprite, {151, 133, 335, 223}, {947, 0, 335, 223});
        // confirmHover 1 or 2 lays the same highlight over the upper or lower choice; 0 lays none.
        if (confirmHover == 1) Quad(sprite, {155, 192, 327, 67}, {1282, 0, 327, 67});
        else if (confirmHover == 2) Quad(sprite, {155, 267, 327, 67}, {1282, 0, 327, 67});
    }
    Quad(sprite, {0, 272, 112, 208}, {833, 0, 112, 208});
    Quad(sprite, {532, 274, 112, 208}, {720, 0, 112, 208});

    Quad(cursor_.sprite, {float(MouseNow.x), float(MouseNow.y), 40, 40}, {0, 0, 40, 40});
    EndAndRender(title_.sprite);
    EndAndRender(cursor_.sprite);
    // The slots' texts hide while the confirmation shows.
    if (slotMode != ConfirmEmpty) {
        for (CFontSprite2D* font : {bigFont_, SystemGlyphFont}) {
            CFontSprite2D::End(font);
            CFontSprite2D::Render(font);
        }
    }
    // Here fadeFlag marks the closing curtain, not a fade-in: the band grows 20 pixels per counter
    // step, as the menu's curtain does.
    if (fadeFlag) Quad(black_.sprite, {0, 0, 640, 20.0f * float(counter)}, kBlackTexel);
    EndAndRender(black_.sprite);
}
