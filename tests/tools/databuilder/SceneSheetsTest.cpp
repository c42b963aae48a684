// The scene sheets: every sheet the scenes load, at its size, with each piece the scenes draw
// where they draw it, digit strips a scene can index by digit, and the strips that two pieces
// share left transparent.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/databuilder/Sheets.h"

namespace databuilder {
namespace {

// The scene art is built once and kept in a function-local static, so every test reads the same
// vector.
const std::vector<SheetArt>& Sheets() {
    static const std::vector<SheetArt> sheets = SceneSheetArt();
    return sheets;
}

// Finds a sheet by file path or by entry name. BG.lag and yoruBG.lag share the entry "BG", so an
// entry match skips files containing "yoruBG": Sheet("BG") gives BG.lag, and yoruBG.lag is
// reachable only by its path. With no match it records a non-fatal failure and returns an empty
// static sheet, so the caller keeps running.
const SheetArt& Sheet(const std::string& entryOrFile) {
    for (const SheetArt& s : Sheets())
        if (s.file == entryOrFile || (s.entry == entryOrFile && s.file.find("yoruBG") == std::string::npos)) return s;
    ADD_FAILURE() << "no sheet " << entryOrFile;
    static const SheetArt none;
    return none;
}

// Reads the ARGB word at (x, y) from the row-major array, indexing in size_t. There is no bounds
// check, so callers keep x and y inside the picture.
std::uint32_t Pixel(const SheetArt& s, int x, int y) {
    return s.picture.argb[std::size_t(y) * std::size_t(s.picture.width) + std::size_t(x)];
}

// Only an exact match of all four values counts. A labelled rectangle that merely contains the one
// asked for does not.
bool HasRect(const SheetArt& s, int x, int y, int w, int h) {
    return std::any_of(s.rects.begin(), s.rects.end(),
                       [&](const SheetRect& r) { return r.x == x && r.y == y && r.w == w && r.h == h; });
}

// A pixel counts as visible when its alpha, the top byte, is non-zero.
int VisiblePixels(const SheetArt& s, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += (Pixel(s, i, j) >> 24) != 0;
    return n;
}

// Copies the rectangle row by row, so two cuts of one size compare equal only when every pixel
// matches.
std::vector<std::uint32_t> Cut(const SheetArt& s, int x, int y, int w, int h) {
    std::vector<std::uint32_t> out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out.push_back(Pixel(s, i, j));
    return out;
}

// minW and minH are lower bounds, so a sheet may be larger than listed.
struct Expected {
    const char* file;
    const char* entry;
    int minW;
    int minH;
};

// yoruBG.lag reuses the entry "BG". A minW of 1280 marks the full-screen backgrounds, which later
// tests pick out by that value.
const std::vector<Expected> kExpected = {
    {"data/texture/window2.lag", "window2", 812, 100},
    {"data/texture/Msubmenu.lag", "Msubmenu", 640, 225},
    {"data/texture/StageEffect.lag", "StageEffect", 481, 917},
    {"data/texture/tassik.lag", "tassik", 64, 128},
    {"data/texture/black.lag", "black", 1, 1},
    {"data/texture/BG.lag", "BG", 1280, 960},
    {"data/texture/ravelholm.lag", "ravelholm", 1280, 960},
    {"data/texture/ombrisk.lag", "ombrisk", 1280, 960},
    {"data/texture/kawa.lag", "kawa", 1280, 960},
    {"data/texture/wendle.lag", "wendle", 1280, 960},
    {"data/texture/tosyokan.lag", "tosyokan", 1280, 960},
    {"data/texture/jinja.lag", "jinja", 1280, 960},
    {"data/texture/final.lag", "final", 1280, 960},
    {"data/texture/mizuumi.lag", "mizuumi", 1280, 960},
    {"data/texture/wendboss.lag", "wendboss", 1280, 960},
    {"data/texture/finalboss.lag", "finalboss", 1280, 960},
    {"data/texture/yoruBG.lag", "BG", 1280, 960},
    {"data/texture/Title.lag", "Title", 2048, 1024},
    {"data/texture/tembrisk.lag", "tembrisk", 640, 480},
    {"data/texture/submenu.lag", "submenu", 360, 300},
    {"data/texture/result/result.lag", "result", 1024, 1024},
    {"data/texture/stageselect_1.lag", "stageselect_1", 640, 707},
    {"data/texture/stageselect_2.lag", "stageselect_2", 640, 707},
    {"data/texture/stageselect_3.lag", "stageselect_3", 640, 707},
    {"data/texture/stageselect_4.lag", "stageselect_4", 640, 707},
    {"data/texture/stageselect_5.lag", "stageselect_5", 640, 707},
    {"data/texture/stageselect_6.lag", "stageselect_6", 640, 707},
    {"data/texture/stageselect_7.lag", "stageselect_7", 640, 707},
    {"data/texture/stageselect_8.lag", "stageselect_8", 640, 707},
    {"data/texture/stageselect.lag", "stageselect", 970, 707},
    {"data/texture/StageSelect_Parts.lag", "StSl_Parts", 406, 75},
};

TEST(SceneSheets, EverySheetTheScenesLoadIsThereOnceWithItsEntryAndSize) {
    std::multiset<std::string> files;
    for (const SheetArt& s : Sheets()) files.insert(s.file);
    // This size check and the count of one for each listed file together mean the built sheets are
    // exactly the listed ones, each once. A duplicate raises a count; an unlisted sheet breaks the
    // size.
    EXPECT_EQ(files.size(), kExpected.size());
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.file);
        ASSERT_EQ(files.count(e.file), 1u);
        const SheetArt& s = Sheet(e.file);
        EXPECT_EQ(s.entry, e.entry);
        EXPECT_GE(s.picture.width, e.minW);
        EXPECT_GE(s.picture.height, e.minH);
        // The array must hold width times height words: a 1280 × 960 sheet holds 1,228,800.
        EXPECT_EQ(s.picture.argb.size(), std::size_t(s.picture.width) * std::size_t(s.picture.height));
    }
    // The large pictures go packed.
    for (const char* file : {"data/texture/BG.lag", "data/texture/yoruBG.lag", "data/texture/Title.lag",
                             "data/texture/result/result.lag", "data/texture/stageselect_3.lag"})
        EXPECT_TRUE(Sheet(file).packed) << file;
}

TEST(SceneSheets, EveryPieceLiesOnItsSheetAndShowsArt) {
    for (const SheetArt& s : Sheets()) {
        EXPECT_FALSE(s.rects.empty()) << s.file;
        for (const SheetRect& r : s.rects) {
            SCOPED_TRACE(s.file + ": " + r.label);
            ASSERT_GT(r.w, 0);
            ASSERT_GT(r.h, 0);
            ASSERT_GE(r.x, 0);
            ASSERT_GE(r.y, 0);
            ASSERT_LE(r.x + r.w, s.picture.width);
            ASSERT_LE(r.y + r.h, s.picture.height);
            // Multiplying by 20 avoids integer division. A 40 × 40 piece has 1600 pixels, so it
            // needs at least 80 visible ones.
            EXPECT_GE(VisiblePixels(s, r.x, r.y, r.w, r.h) * 20, r.w * r.h) << "less than 5% painted";
        }
    }
}

// Pieces the scenes cut out of their sheets (x, y, w, h), as the scenes read them.
struct Piece {
    // sheet is resolved through Sheet(), by entry or by file; lists that already know their sheet
    // leave it empty.
    const char* sheet;
    int x, y, w, h;
};

// Some pieces overlap or differ by one pixel, such as Title at (0, 415) and (0, 414). HasRect
// accepts only exact matches, so each must exist as its own labelled rectangle.
const std::vector<Piece> kPieces = {
    {"window2", 0, 0, 640, 100},
    {"Msubmenu", 0, 0, 640, 130},     {"Msubmenu", 0, 0, 640, 35},      {"Msubmenu", 0, 35, 640, 95},
    {"Msubmenu", 0, 130, 136, 95},    {"Msubmenu", 136, 130, 110, 95},  {"Msubmenu", 246, 130, 110, 95},
    {"Msubmenu", 356, 130, 110, 95},  {"Msubmenu", 466, 130, 174, 95},
    {"StageEffect", 0, 0, 300, 115},  {"StageEffect", 0, 115, 180, 80}, {"StageEffect", 0, 200, 330, 73},
    {"StageEffect", 0, 275, 215, 38}, {"StageEffect", 0, 310, 350, 100}, {"StageEffect", 0, 415, 220, 100},
    {"StageEffect", 220, 415, 220, 100}, {"StageEffect", 385, 526, 30, 43}, {"StageEffect", 385, 580, 30, 43},
    {"StageEffect", 420, 525, 60, 40}, {"StageEffect", 0, 624, 65, 82},  {"StageEffect", 65, 624, 65, 82},
    {"StageEffect", 130, 624, 65, 82}, {"StageEffect", 195, 624, 65, 82}, {"StageEffect", 260, 624, 65, 82},
    {"StageEffect", 325, 624, 100, 95}, {"StageEffect", 0, 710, 210, 38}, {"StageEffect", 210, 710, 90, 38},
    {"StageEffect", 0, 750, 240, 35}, {"StageEffect", 244, 750, 110, 38}, {"StageEffect", 350, 750, 115, 38},
    {"tassik", 0, 0, 40, 40},         {"tassik", 1, 0, 38, 40},         {"tassik", 0, 40, 40, 40},
    {"tassik", 0, 80, 40, 40},        {"tassik", 40, 0, 20, 20},        {"tassik", 40, 22, 2, 2},
    {"tassik", 40, 28, 4, 4},         {"tassik", 40, 34, 6, 6},         {"tassik", 64, 0, 40, 40},
    {"black", 0, 0, 1, 1},
    {"Title", 384, 544, 640, 480},    {"Title", 0, 639, 269, 173},      {"Title", 0, 0, 400, 414},
    {"Title", 0, 415, 160, 109},      {"Title", 0, 414, 160, 109},      {"Title", 160, 415, 173, 111},
    {"Title", 333, 415, 162, 111},    {"Title", 333, 414, 162, 111},    {"Title", 0, 525, 169, 114},
    {"Title", 169, 526, 116, 97},     {"Title", 169, 525, 116, 97},     {"Title", 400, 240, 435, 50},
    {"Title", 840, 240, 360, 50},     {"Title", 495, 294, 205, 151},    {"Title", 700, 294, 205, 151},
    {"Title", 905, 294, 205, 151},    {"Title", 1110, 294, 205, 151},   {"Title", 1551, 68, 76, 24},
    {"Title", 1551, 92, 76, 24},      {"Title", 1551, 116, 76, 24},     {"Title", 1551, 140, 76, 24},
    {"Title", 1283, 68, 132, 27},     {"Title", 1283, 95, 132, 27},     {"Title", 1283, 122, 79, 21},
    {"Title", 1416, 68, 136, 26},     {"Title", 1416, 276, 136, 26},    {"Title", 0, 813, 307, 51},
    {"Title", 0, 866, 307, 51},       {"Title", 947, 0, 335, 223},      {"Title", 1282, 0, 327, 67},
    {"Title", 833, 0, 112, 208},      {"Title", 720, 0, 112, 208},
    {"tembrisk", 0, 0, 640, 480},
    {"submenu", 0, 0, 360, 300},
    {"result", 0, 0, 640, 480},       {"result", 0, 480, 35, 32},       {"result", 35, 480, 35, 32},
    {"result", 70, 480, 35, 32},      {"result", 105, 480, 35, 32},     {"result", 140, 480, 161, 26},
    {"result", 0, 585, 40, 40},       {"result", 200, 585, 40, 40},     {"result", 0, 625, 59, 316},
    {"result", 413, 625, 59, 316},
    {"stageselect", 640, 115, 330, 105},
    {"StSl_Parts", 0, 0, 55, 47},     {"StSl_Parts", 56, 0, 55, 47},    {"StSl_Parts", 112, 0, 55, 47},
    {"StSl_Parts", 168, 0, 55, 47},   {"StSl_Parts", 249, 0, 78, 75},   {"StSl_Parts", 328, 0, 78, 75},
};

TEST(SceneSheets, PiecesAreWhereTheScenesCutThem) {
    for (const Piece& p : kPieces)
        EXPECT_TRUE(HasRect(Sheet(p.sheet), p.x, p.y, p.w, p.h))
            << p.sheet << " (" << p.x << ", " << p.y << ", " << p.w << ", " << p.h << ")";
    // Every world picture and the lesson picture carry the same panel pieces.
    for (int w = 0; w <= 8; ++w) {
        // w from 0 to 7 selects stageselect_1 to stageselect_8, and w = 8 selects the lesson sheet
        // "stageselect".
        const SheetArt& s = Sheet(w < 8 ? "stageselect_" + std::to_string(w + 1) : std::string("stageselect"));
        SCOPED_TRACE(s.entry);
        // The sheet name is blank because s is already chosen; the same six panel rectangles are
        // checked on all nine sheets.
        for (const Piece& p : std::vector<Piece>{{"", 0, 0, 640, 480},
                                                 {"", 0, 480, 100, 80},
                                                 {"", 100, 480, 100, 80},
                                                 {"", 0, 560, 100, 80},
                                                 {"", 102, 560, 100, 80},
                                                 {"", 152, 642, 55, 26}})
            EXPECT_TRUE(HasRect(s, p.x, p.y, p.w, p.h)) << p.x << ", " << p.y;
    }
}

// The story scenes' doll is the cursor's doll without the pointer tip in its top-left corner.
TEST(SceneSheets, TheStoryDollIsTheCursorsDollWithoutItsTip) {
    const SheetArt& s = Sheet("tassik");
    // kTip is the corner, in pixels, left out of the comparison. The cursor doll is cut at x 0 and
    // the story doll at x 64, both 40 × 40.
    constexpr int kTip = 12;
    int whiteInCorner = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (x < kTip && y < kTip) {
                // Inside the corner the two dolls may differ, but the story doll may have no
                // opaque white (0xFFFFFFFF) pixel there.
                whiteInCorner += Pixel(s, 64 + x, y) == 0xFFFFFFFFu;
                continue;
            }
            // ASSERT stops at the first mismatch, so a shifted frame reports one pixel rather than
            // hundreds.
            ASSERT_EQ(Pixel(s, 64 + x, y), Pixel(s, x, y)) << "at " << x << ", " << y;
        }
    EXPECT_EQ(whiteInCorner, 0);
}

// A digit strip: where the scene cuts glyph i from.
struct Strip {
    std::string sheet;
    int count;
    // Maps an index from 0 to count-1 to the piece the scene cuts for that glyph. Only x, y, w and
    // h of the result are used.
    std::function<Piece(int)> glyph;
};

TEST(SceneSheets, DigitStripsHoldDistinctGlyphsWhereTheScenesIndexThem) {
    // In window2, 0 comes after 9: digit d (1–9) is at 625 + 17d, so 9 is at 778 and 0 at 795. On
    // the StageEffect rows at y 517 and 570, 1 is at x 0, 9 at 304 and 0 at 343.
    std::vector<Strip> strips = {
        {"window2", 10, [](int d) { return d == 0 ? Piece{"", 795, 0, 17, 25} : Piece{"", 625 + 17 * d, 0, 17, 25}; }},
        {"StageEffect", 10, [](int d) { return Piece{"", d == 0 ? 343 : 38 * (d - 1), 517, 38, 53}; }},
        {"StageEffect", 10, [](int d) { return Piece{"", d == 0 ? 343 : 38 * (d - 1), 570, 38, 53}; }},
        {"StageEffect", 10,
         [](int d) {
             if (d == 0) return Piece{"", 216, 852, 54, 65};
             // The large digits span two rows. 1–5 are on y 785, with 5 at x 216; 6–9 are on y
             // 852, with 9 at x 162; 0 follows at x 216 on y 852.
             return d <= 5 ? Piece{"", 54 * (d - 1), 785, 54, 65} : Piece{"", 54 * (d - 6), 852, 54, 65};
         }},
        {"result", 10, [](int d) { return Piece{"", 16 * d, 512, 16, 25}; }},
    };
    for (int w = 0; w <= 8; ++w) {
        // Each world sheet and the lesson sheet carry two strips, a small one on y 642 and a large
        // one on y 672.
        const std::string sheet = w < 8 ? "stageselect_" + std::to_string(w + 1) : "stageselect";
        // Glyphs "1" to "8" and the dash; the dash is cut 17 wide.
        strips.push_back({sheet, 9, [](int n) { return Piece{"", 17 * n, 642, n == 8 ? 17 : 15, 26}; }});
        // Ten digits 25 wide, with 0 at x 0 and 9 at x 225.
        strips.push_back({sheet, 10, [](int d) { return Piece{"", 25 * d, 672, 25, 35}; }});
    }
    for (const Strip& strip : strips) {
        const SheetArt& s = Sheet(strip.sheet);
        // Holds the pixels of every glyph cut so far. Insert fails when a glyph equals an earlier
        // one, as when two indexes point at the same cell.
        std::set<std::vector<std::uint32_t>> seen;
        for (int i = 0; i < strip.count; ++i) {
            const Piece g = strip.glyph(i);
            SCOPED_TRACE(strip.sheet + " glyph " + std::to_string(i) + " at " + std::to_string(g.x) + ", " +
                         std::to_string(g.y));
            ASSERT_TRUE(HasRect(s, g.x, g.y, g.w, g.h));
            // A glyph must be more than a tenth painted: a 17 × 25 glyph has 425 pixels, so it
            // needs at least 43 visible.
            EXPECT_GT(VisiblePixels(s, g.x, g.y, g.w, g.h), g.w * g.h / 10);
            EXPECT_TRUE(seen.insert(Cut(s, g.x, g.y, g.w, g.h)).second) << "looks like another glyph";
        }
    }
}

// Each strip lies inside two neighbouring pieces, so any paint in it would show in both.
TEST(SceneSheets, StripsThatTwoPiecesShareStayTransparent) {
    std::vector<Piece> shared = {
        {"StageEffect", 244, 785, 27, 3},  // score label over huge digit 5
        {"StageEffect", 0, 310, 215, 3},   // click prompt over the lost-try heading
        {"StageEffect", 350, 750, 4, 38},  // score label beside the score unit
        {"Title", 169, 525, 116, 1},       // lesson picture above the opening's quit copy
        {"Title", 1551, 68, 1, 96},        // progress pictures beside the slot letters
        {"stageselect_1", 151, 642, 2, 26},  // the dash, cut 17 wide, beside the boss label
        {"stageselect", 151, 642, 2, 26},
    };
    // The records screen's world ribbons, drawn at x 12, under the stage names from x 60 on.
    for (int world = 0; world < 8; ++world) shared.push_back({"result", 59 * world + 48, 625, 11, 316});
    // World 0's ribbon strip covers x 48 to 58, the last 11 columns of the 59-wide cell at x 0.
    // World 7's covers 461 to 471, the end of the cell at 413.
    for (const Piece& p : shared)
        EXPECT_EQ(VisiblePixels(Sheet(p.sheet), p.x, p.y, p.w, p.h), 0) << p.sheet << " " << p.x << ", " << p.y;
}

// A backdrop area must be fully opaque; a pixel with alpha below 0xFF, even partly transparent,
// counts as a hole.
TEST(SceneSheets, PicturesShownAsBackdropsAreOpaque) {
    std::vector<Piece> backdrops = {{"data/texture/tembrisk.lag", 0, 0, 640, 480},
                                    {"data/texture/Title.lag", 384, 544, 640, 480},
                                    {"data/texture/result/result.lag", 0, 0, 640, 480},
                                    {"data/texture/stageselect.lag", 0, 0, 640, 480}};
    // Adds the top-left 640 × 480 of every 1280-wide background and of each stageselect_N. The
    // lesson sheet "stageselect" fails starts_with("stageselect_") and is listed above by hand.
    for (const Expected& e : kExpected)
        if (e.minW == 1280 || std::string(e.entry).starts_with("stageselect_")) backdrops.push_back({e.file, 0, 0, 640, 480});
    // These three are also checked over their full 1280 × 960, on top of the 640 × 480 pass above.
    for (const char* file : {"data/texture/BG.lag", "data/texture/finalboss.lag", "data/texture/yoruBG.lag"})
        backdrops.push_back({file, 0, 0, 1280, 960});
    for (const Piece& p : backdrops) {
        // p.sheet holds file paths here, so yoruBG.lag is found rather than BG.lag under its
        // shared entry.
        const SheetArt& s = Sheet(p.sheet);
        int holes = 0;
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x) holes += (Pixel(s, x, y) >> 24) != 0xFF;
        EXPECT_EQ(holes, 0) << p.sheet;
    }
    // The one-pixel black sheet must be opaque black.
    EXPECT_EQ(Pixel(Sheet("black"), 0, 0), 0xFF000000u);
}

// Compares the whole pixel arrays of all 1280-wide sheets, so any two backgrounds with identical
// pixels fail, yoruBG.lag and BG.lag included.
TEST(SceneSheets, BackgroundsDifferFromOneAnother) {
    std::set<kit::PixelVector> seen;
    for (const Expected& e : kExpected)
        if (e.minW == 1280) {
            EXPECT_TRUE(seen.insert(Sheet(e.file).picture.argb).second) << e.file;
        }
}

// Builds the art a second time and compares it in order with the cached first build. Rectangles
// are compared only by count.
TEST(SceneSheets, TheSameArtEveryBuild) {
    const std::vector<SheetArt> again = SceneSheetArt();
    ASSERT_EQ(again.size(), Sheets().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].file, Sheets()[i].file);
        EXPECT_TRUE(again[i].picture.argb == Sheets()[i].picture.argb) << again[i].file;
        EXPECT_EQ(again[i].rects.size(), Sheets()[i].rects.size());
    }
}

}  // namespace
}  // namespace databuilder
