// The in-stage scene's own sheets: the panel below the map with its small digits, the pause
// menu, the stage effects (intro cards, lost-try buttons, result pieces and digits), the doll
// cursor and the black texel.

#include <array>
#include <string>

#include "tools/databuilder/ItemColours.h"
#include "tools/databuilder/SceneSheetList.h"

namespace databuilder::scene {

namespace {

void KeyIcon(Canvas& c, Box b, std::uint32_t colour) {
    const int ring = b.h / 2;
    c.Ellipse(b.x, b.y + (b.h - ring) / 2, ring, ring, colour, ink::kRim, 2);
    c.Ellipse(b.x + ring / 3, b.y + (b.h - ring) / 2 + ring / 3, ring / 3, ring / 3, ink::kPanel);
    c.Fill(b.x + ring - 1, b.y + b.h / 2 - 3, b.w - ring, 6, colour);
    c.Frame(b.x + ring - 1, b.y + b.h / 2 - 3, b.w - ring, 6, ink::kRim, 1);
    c.Fill(b.x + b.w - 8, b.y + b.h / 2 + 3, 4, 6, colour);
    c.Fill(b.x + b.w - 15, b.y + b.h / 2 + 3, 4, 5, colour);
}

// A sunken field that holds the digits the scene draws over it.
void DigitWell(Canvas& c, Box b) {
    c.Fill(b.x, b.y, b.w, b.h, 0xFF141E32);
    c.Frame(b.x, b.y, b.w, b.h, 0xFF5A6E96, 1);
}

SheetArt Panel() {
    ScenePainter s(1024, 128);
    Canvas& c = s.Paint();
    const Box panel = s.Mark({0, 0, 640, 100}, "panel");
    c.Gradient(panel.x, panel.y, panel.w, panel.h, 0xFF3C5082, 0xFF1E2846);
    c.Frame(panel.x, panel.y, panel.w, panel.h, ink::kRim, 3);
    c.Fill(3, 3, 634, 2, 0xFF7D91C3);
    // Time: three or four digits with their right edge at x 93, at panel y 45.
    RimmedText(c, {20, 8, 90, 30}, "Time", ink::kTime, 21);
    DigitWell(c, {6, 41, 91, 33});
    // Stars: got / total, one digit each at x 210 and 242, panel y 50.
    StarShape(c, {160, 44, 36, 36}, ink::kStar, ink::kRim);
    RimmedText(c, {180, 8, 104, 30}, "Stars", ink::kStar, 21);
    DigitWell(c, {205, 46, 59, 33});
    DigitGlyph(c, {227, 50, 15, 25}, '/', ink::kStar);
    // A plain middle, and the three key counts right-aligned at 541, 585 and 629, each under a
    // key of its colour.
    RimmedText(c, {290, 30, 180, 40}, "Sorvin & Nelet", ink::kHeading, 14);
    for (std::size_t k = 0; k < kKeyColourCount; ++k) {
        const int right = 541 + 44 * int(k);
        KeyIcon(c, {right - 38, 12, 36, 28}, kItemColours[k]);
        DigitWell(c, {right - 38, 46, 40, 33});
    }
    // Small digits 17 x 25 in one row: 1 to 9 from x 642, 0 last at x 795.
    for (int d = 1; d <= 9; ++d)
        DigitGlyph(c, s.Mark({625 + 17 * d, 0, 17, 25}, "small " + std::to_string(d)), char('0' + d), ink::kDigit);
    DigitGlyph(c, s.Mark({795, 0, 17, 25}, "small 0"), '0', ink::kDigit);
    return s.Finish("data/texture/window2.lag", "window2", true);
}

constexpr std::array<const char*, 5> kPauseItems{"Retry", "Stage\nSelect", "Look\naround", "Title", "Resume"};

SheetArt PauseMenu() {
    ScenePainter s(1024, 256);
    Canvas& c = s.Paint();
    s.Mark({0, 0, 640, 130}, "menu");
    const Box strip = s.Mark({0, 0, 640, 35}, "top strip");
    c.Fill(strip.x, strip.y, strip.w, strip.h, 0xF0283C64);
    c.Frame(strip.x, strip.y, strip.w, strip.h, ink::kRim, 2);
    RimmedText(c, strip.Inset(6), "Paused", ink::kHeading, 21);
    // The row at rest (y 35) and the row of highlighted items (y 130): the scene cuts the
    // highlighted item out of the second and the rest out of the first.
    const std::array<int, 6> edges{0, 136, 246, 356, 466, 640};
    for (int row = 0; row < 2; ++row) {
        const int y = row == 0 ? 35 : 130;
        const Box band = s.Mark({0, y, 640, 95}, row == 0 ? "row" : "hot row");
        c.Fill(band.x, band.y, band.w, band.h, 0xD01E2846);
        c.Fill(band.x, band.y + band.h - 2, band.w, 2, ink::kRim);
        for (int k = 0; k < 5; ++k) {
            if (row == 1)
                s.Mark({edges[std::size_t(k)], y, edges[std::size_t(k) + 1] - edges[std::size_t(k)], 95},
                       "hot " + std::to_string(k + 1));
            // Item k is clicked over x 35 + 109 k to 135 + 109 k.
            Plate(c, {35 + 109 * k, y + 5, 101, 84}, kPauseItems[std::size_t(k)],
                  row == 0 ? ink::kButton : ink::kButtonHot, ink::kWhite, 14);
        }
    }
    return s.Finish("data/texture/Msubmenu.lag", "Msubmenu", true);
}


SheetArt StageEffects() {
    ScenePainter s(512, 1024);
    Canvas& c = s.Paint();

    const Box intro = s.Mark({0, 0, 300, 115}, "intro card");
    Plate(c, intro.Inset(2), "", ink::kPanel, ink::kWhite);
    RimmedText(c, {10, 12, 280, 50}, "Ready?", ink::kHeading, 35);
    RimmedText(c, {10, 66, 280, 36}, "Click to start", ink::kWhite, 21);
    Plate(c, s.Mark({0, 115, 180, 80}, "go card").Inset(2), "Go!", 0xFF3CA050, ink::kHeading, 42);

    const Box heading = s.Mark({0, 200, 330, 73}, "result heading");
    Plate(c, heading.Inset(2), "Stage Clear!", 0xFFD2962D, ink::kWhite, 28);
    Plate(c, s.Mark({0, 275, 215, 38}, "click prompt").Inset(3), "Click", 0xFF3C78C8, ink::kWhite, 21);
    Plate(c, s.Mark({0, 310, 350, 100}, "lost heading").Inset(6), "Missed!", 0xFFA03C50, ink::kWhite, 42);
    Plate(c, s.Mark({0, 415, 220, 100}, "retry button").Inset(4), "Retry", ink::kButton, ink::kWhite, 28);
    Plate(c, s.Mark({220, 415, 220, 100}, "return button").Inset(4), "Stage\nSelect", ink::kButton, ink::kWhite, 28);

    // Large digits 38 x 53: 1 to 9 from x 0, 0 at x 343; times at y 517, stars at y 570.
    for (int row = 0; row < 2; ++row) {
        const int y = row == 0 ? 517 : 570;
        const std::uint32_t colour = row == 0 ? ink::kTime : ink::kStar;
        const std::string kind = row == 0 ? "time " : "star ";
        for (int d = 1; d <= 9; ++d)
            DigitGlyph(c, s.Mark({38 * (d - 1), y, 38, 53}, kind + std::to_string(d)), char('0' + d), colour);
        DigitGlyph(c, s.Mark({343, y, 38, 53}, kind + "0"), '0', colour);
    }
    DigitGlyph(c, s.Mark({385, 526, 30, 43}, "time /"), '/', ink::kTime);
    DigitGlyph(c, s.Mark({385, 580, 30, 43}, "star /"), '/', ink::kStar);
    Plate(c, s.Mark({420, 525, 60, 40}, "no limit"), "No\nlimit", 0xFF506478, ink::kTime, 14);

    for (int r = 0; r < 6; ++r) {
        const Box b = s.Mark(r < 5 ? Box{65 * r, 624, 65, 82} : Box{325, 624, 100, 95}, std::string("rank ") + kRankLetters[std::size_t(r)]);
        c.Ellipse(b.x + 2, b.y + 2, b.w - 4, b.h - 4, kRankColours[std::size_t(r)], ink::kRim, 3);
        if (r == 5) StarShape(c, b.Inset(6), 0x60FFFFFF, 0);
        RimmedText(c, b.Inset(10), std::string(1, kRankLetters[std::size_t(r)]), ink::kWhite, r == 5 ? 63 : 49);
    }

    RimmedText(c, s.Mark({0, 710, 210, 38}, "stars label"), "Stars", ink::kStar, 28);
    RimmedText(c, s.Mark({210, 710, 90, 38}, "rank label"), "Rank", ink::kHeading, 28);
    RimmedText(c, s.Mark({0, 750, 240, 35}, "time label"), "Time", ink::kTime, 28);
    RimmedText(c, s.Mark({244, 750, 110, 38}, "score label"), "Score", ink::kScore, 21);
    // The scene puts this piece at x 540, so the word keeps to its first 100 pixels.
    s.Mark({350, 750, 115, 38}, "score unit");
    RimmedText(c, {350, 750, 100, 38}, "points", ink::kScore, 14);

    // Huge digits 54 x 65: 1 to 5 at y 785, 6 to 9 and then 0 at y 852.
    for (int d = 1; d <= 9; ++d) {
        const Box b = d <= 5 ? Box{54 * (d - 1), 785, 54, 65} : Box{54 * (d - 6), 852, 54, 65};
        DigitGlyph(c, s.Mark(b, "huge " + std::to_string(d)), char('0' + d), ink::kScore);
    }
    DigitGlyph(c, s.Mark({216, 852, 54, 65}, "huge 0"), '0', ink::kScore);
    return s.Finish("data/texture/StageEffect.lag", "StageEffect", true);
}

// The doll caught by a hazard: arms flung up (jumping) or head over heels (falling).
void PaintCaughtDoll(Canvas& c, Box b, bool falling) {
    const int x = b.x, y = b.y;
    const std::uint32_t dress = 0xFFD24678, skin = 0xFFFFDCBE, hair = 0xFF6E3C1E;
    if (!falling) {
        c.Line(x + 12, y + 22, x + 4, y + 6, ink::kRim, 4);
        c.Line(x + 28, y + 22, x + 36, y + 6, ink::kRim, 4);
        c.Line(x + 12, y + 22, x + 4, y + 6, skin, 2);
        c.Line(x + 28, y + 22, x + 36, y + 6, skin, 2);
        const std::array<Point, 3> body{{{x + 20, y + 18}, {x + 8, y + 38}, {x + 32, y + 38}}};
        c.Polygon(body, dress, ink::kRim, 1);
        c.Ellipse(x + 10, y + 2, 20, 20, hair, ink::kRim, 1);
        c.Ellipse(x + 13, y + 6, 14, 14, skin);
        c.Fill(x + 16, y + 9, 2, 2, ink::kRim);
        c.Fill(x + 22, y + 9, 2, 2, ink::kRim);
        c.Ellipse(x + 17, y + 14, 6, 5, ink::kRim);  // a startled mouth
    } else {
        const std::array<Point, 3> body{{{x + 20, y + 22}, {x + 8, y + 2}, {x + 32, y + 2}}};
        c.Polygon(body, dress, ink::kRim, 1);
        c.Ellipse(x + 10, y + 18, 20, 20, hair, ink::kRim, 1);
        c.Ellipse(x + 13, y + 20, 14, 14, skin);
        // Crossed eyes: she is dizzy.
        c.Line(x + 15, y + 24, x + 18, y + 27, ink::kRim, 1);
        c.Line(x + 18, y + 24, x + 15, y + 27, ink::kRim, 1);
        c.Line(x + 22, y + 24, x + 25, y + 27, ink::kRim, 1);
        c.Line(x + 25, y + 24, x + 22, y + 27, ink::kRim, 1);
    }
}

SheetArt DollSheet() {
    ScenePainter s(128, 128);
    Canvas& c = s.Paint();
    const Box doll = s.Mark({0, 0, 40, 40}, "doll");
    PaintDoll(c, doll);
    // The cursor's arrow tip at the top left, where it points; pictures of the doll have none.
    const std::array<Point, 3> tip{{{doll.x, doll.y}, {doll.x + 11, doll.y + 4}, {doll.x + 4, doll.y + 11}}};
    c.Polygon(tip, ink::kWhite, ink::kRim, 1);
    s.Mark({1, 0, 38, 40}, "doll (select)");
    // The doll alone, for the story scenes, where it is no pointer.
    PaintDoll(c, s.Mark({64, 0, 40, 40}, "doll (story)"));
    PaintCaughtDoll(c, s.Mark({0, 40, 40, 40}, "caught jump"), false);
    PaintCaughtDoll(c, s.Mark({0, 80, 40, 40}, "caught fall"), true);
    const Box trail = s.Mark({40, 0, 20, 20}, "trail");
    c.Ellipse(trail.x, trail.y, trail.w, trail.h, 0x80FFC8E6);
    c.Ellipse(trail.x + 4, trail.y + 4, trail.w - 8, trail.h - 8, 0xE0FFFFFF);
    const std::array<Box, 3> sparkles{{{40, 22, 2, 2}, {40, 28, 4, 4}, {40, 34, 6, 6}}};
    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        const Box b = s.Mark(sparkles[i], "sparkle " + std::to_string(i + 1));
        c.Fill(b.x, b.y, b.w, b.h, 0xFFFFF08C);
        if (b.w > 2) c.Fill(b.x + b.w / 2 - 1, b.y + b.h / 2 - 1, 2, 2, ink::kWhite);
    }
    return s.Finish("data/texture/tassik.lag", "tassik", false);
}

SheetArt BlackSheet() {
    ScenePainter s(8, 8);
    s.Paint().Fill(0, 0, 8, 8, ink::kBlack);
    s.Mark({0, 0, 1, 1}, "black");
    return s.Finish("data/texture/black.lag", "black", false);
}

}  // namespace

void PaintDoll(Canvas& c, Box b) {
    // Drawn on a 40-pixel plan.
    auto X = [&](int v) { return b.x + v * b.w / 40; };
    auto Y = [&](int v) { return b.y + v * b.h / 40; };
    const std::uint32_t dress = 0xFFD24678, skin = 0xFFFFDCBE, hair = 0xFF6E3C1E;
    const std::array<Point, 3> body{{{X(22), Y(16)}, {X(10), Y(38)}, {X(34), Y(38)}}};
    c.Polygon(body, dress, ink::kRim, 1);
    c.Fill(X(17), Y(30), X(27) - X(17), Y(32) - Y(30), ink::kWhite);  // apron hem
    c.Ellipse(X(12), Y(3), X(32) - X(12), Y(23) - Y(3), hair, ink::kRim, 1);
    c.Ellipse(X(15), Y(8), X(29) - X(15), Y(21) - Y(8), skin);
    c.Fill(X(18), Y(13), 2, 2, ink::kRim);
    c.Fill(X(24), Y(13), 2, 2, ink::kRim);
    c.Fill(X(20), Y(17), 3, 1, 0xFFC83C50);
    c.Ellipse(X(29), Y(2), X(36) - X(29), Y(9) - Y(2), 0xFFFFE650, ink::kRim, 1);  // a bow
}

std::vector<SheetArt> InStageSheets() {
    std::vector<SheetArt> sheets;
    sheets.push_back(Panel());
    sheets.push_back(PauseMenu());
    sheets.push_back(StageEffects());
    sheets.push_back(DollSheet());
    sheets.push_back(BlackSheet());
    return sheets;
}

}  // namespace databuilder::scene
