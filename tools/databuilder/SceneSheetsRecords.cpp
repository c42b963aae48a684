// The records screen's sheet ("result/result.lag"): the table background, page arrows, the
// no-record piece, small digits, rank letters and a banner per world.

#include <array>
#include <string>

#include "tools/databuilder/SceneSheetList.h"

namespace databuilder::scene {

namespace {

constexpr std::array<std::uint32_t, 8> kWorldColours{0xFF3C9B3C, 0xFFC8643C, 0xFF7850A0, 0xFF3C82C8,
                                                     0xFF8CA06E, 0xFF8C5A32, 0xFFC83228, 0xFF503C64};

void Table(ScenePainter& s) {
    Canvas& c = s.Paint();
    const Box bg = s.Mark({0, 0, 640, 480}, "records bg");
    c.Gradient(bg.x, bg.y, bg.w, bg.h, 0xFF1E2846, 0xFF0A1023);
    RimmedText(c, {20, 10, 300, 44}, "Records", ink::kHeading, 35);
    // The page: world number at x 490, "8" at x 555, both y 17.
    c.Fill(486, 14, 88, 32, 0xFF141E32);
    c.Line(524, 42, 540, 18, ink::kWhite, 2);
    RimmedText(c, {56, 66, 140, 26}, "Stage", ink::kWhite, 14);
    RimmedText(c, {352, 66, 64, 26}, "Stars", ink::kStar, 14);
    RimmedText(c, {436, 66, 90, 26}, "Time", ink::kTime, 14);
    // Score over its digits (right edge 589), Rank over its letters, clear of the window's edge.
    RimmedText(c, {530, 66, 60, 26}, "Score", ink::kScore, 12);
    RimmedText(c, {602, 66, 36, 26}, "Rank", ink::kHeading, 10);
    // Eight stage rows from y 98, 36 apart, then the boss row at y 386.
    for (int i = 0; i < 9; ++i) {
        const int y = 98 + 36 * i;
        c.Fill(56, y, 584, 34, i == 8 ? 0xFF502837 : (i % 2 ? 0xFF283A5F : 0xFF22304F));
        c.Fill(56, y + 33, 584, 1, 0xFF0A1023);
    }
    RimmedText(c, {20, 440, 600, 28}, "Esc or right click: back to the title", 0xFF8CB4E6, 14);
}

// The ribbon keeps to the left of its cell: the screen draws the cell at x 12 and the stage
// names from x 60, so the cell's columns from 48 on lie under the names and stay clear.
constexpr int kRibbonWidth = 44;

void Banner(Canvas& c, Box b, int world) {
    const std::uint32_t colour = kWorldColours[std::size_t(world)];
    const int right = b.x + kRibbonWidth - 1, middle = b.x + 1 + kRibbonWidth / 2;
    const std::array<Point, 5> shape{
        {{b.x + 2, b.y}, {right, b.y}, {right, b.y + b.h - 1}, {middle, b.y + b.h - 24}, {b.x + 2, b.y + b.h - 1}}};
    c.Polygon(shape, colour, ink::kRim, 2);
    RimmedText(c, {b.x + 4, b.y + 16, kRibbonWidth - 6, 170}, "W\nO\nR\nL\nD", ink::kWhite, 21);
    DigitGlyph(c, {middle - 15, b.y + 200, 30, 60}, char('1' + world), ink::kHeading);
}

SheetArt RecordsSheet() {
    ScenePainter s(1024, 1024);
    Canvas& c = s.Paint();
    Table(s);
    ArrowButton(c, s.Mark({0, 480, 35, 32}, "left"), -1, ink::kButton);
    ArrowButton(c, s.Mark({35, 480, 35, 32}, "left hot"), -1, ink::kButtonHot);
    ArrowButton(c, s.Mark({70, 480, 35, 32}, "right"), 1, ink::kButton);
    ArrowButton(c, s.Mark({105, 480, 35, 32}, "right hot"), 1, ink::kButtonHot);
    Plate(c, s.Mark({140, 480, 161, 26}, "no record"), "No record", 0xFF505A6E, ink::kWhite, 14);
    for (int d = 0; d <= 9; ++d)
        DigitGlyph(c, s.Mark({16 * d, 512, 16, 25}, "digit " + std::to_string(d)), char('0' + d), ink::kDigit);
    for (int r = 0; r < 6; ++r) {
        const Box b = s.Mark({40 * r, 585, 40, 40}, std::string("rank ") + kRankLetters[std::size_t(r)]);
        c.Ellipse(b.x + 1, b.y + 1, b.w - 2, b.h - 2, kRankColours[std::size_t(r)], ink::kRim, 2);
        RimmedText(c, b.Inset(6), std::string(1, kRankLetters[std::size_t(r)]), ink::kWhite, 21);
    }
    for (int w = 0; w < 8; ++w) Banner(c, s.Mark({59 * w, 625, 59, 316}, "banner " + std::to_string(w + 1)), w);
    return s.Finish("data/texture/result/result.lag", "result", true);
}

}  // namespace

std::vector<SheetArt> RecordsSheets() {
    std::vector<SheetArt> sheets;
    sheets.push_back(RecordsSheet());
    return sheets;
}

}  // namespace databuilder::scene
