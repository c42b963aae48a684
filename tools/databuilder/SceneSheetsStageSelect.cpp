// The stage select's sheets: a picture per world (and one for the lesson pages) with the
// panel grid, the pieces drawn over the panels and the digit strips, and the parts sheet with
// the world arrows and the mode button.

#include <array>
#include <string>

#include "tools/databuilder/Landscapes.h"
#include "tools/databuilder/SceneSheetList.h"

namespace databuilder::scene {

namespace {

struct World {
    const char* name;
    Landscape landscape;
};

constexpr std::array<World, 8> kWorlds{{
    {"Quellwood", Landscape::Meadow},
    {"In Front of the Ravelholm", Landscape::Town},
    {"Ombrisk", Landscape::Crags},
    {"Tessmire", Landscape::Marsh},
    {"Wendmoor", Landscape::Moor},
    {"Lorvane", Landscape::Library},
    {"Varnhold Shrine", Landscape::Shrine},
    {"The Final Battle", Landscape::Citadel},
}};

// Top-left corners of the eight stage panels and, last, the boss panel.
constexpr std::array<Point, 9> kPanels{
    {{22, 198}, {132, 198}, {242, 198}, {22, 288}, {242, 288}, {22, 378}, {132, 378}, {242, 378}, {132, 288}}};

void BossFace(Canvas& c, Box b, std::uint32_t plate) {
    Plate(c, b.Inset(1), "", plate, ink::kWhite);
    const int x = b.x + 8, y = b.y + 8;
    const std::array<Point, 3> hornL{{{x + 4, y + 14}, {x + 2, y}, {x + 14, y + 8}}};
    const std::array<Point, 3> hornR{{{x + 36, y + 14}, {x + 38, y}, {x + 26, y + 8}}};
    c.Polygon(hornL, 0xFFF0E6C8, ink::kRim, 1);
    c.Polygon(hornR, 0xFFF0E6C8, ink::kRim, 1);
    c.Ellipse(x + 2, y + 4, 36, 36, 0xFF8C3CA0, ink::kRim, 2);
    c.Fill(x + 10, y + 16, 6, 6, 0xFFFFE650);
    c.Fill(x + 24, y + 16, 6, 6, 0xFFFFE650);
    c.Fill(x + 12, y + 30, 16, 3, ink::kRim);
}

// The parts every stage select picture shares below its 640 x 480 picture. On a world picture
// the large digits are the star total and the boss's threshold, drawn in story mode only, so
// each carries its own dark tile instead of a panel painted into the picture.
void PanelPieces(ScenePainter& s, bool tiledDigits) {
    Canvas& c = s.Paint();
    const Box cleared = s.Mark({0, 480, 100, 80}, "cleared");
    Wash(c, cleared.Inset(2), 0x80FFF0B4);
    c.Frame(cleared.x + 2, cleared.y + 2, cleared.w - 4, cleared.h - 4, ink::kStar, 3);
    // Star and word keep clear of the frame, whose inner edge lies 5 pixels in.
    StarShape(c, {cleared.x + 8, cleared.y + 8, 26, 26}, ink::kStar, ink::kRim);
    RimmedText(c, {cleared.x + 36, cleared.y + 8, 56, 26}, "Clear", ink::kStar, 12);
    const Box hover = s.Mark({100, 480, 100, 80}, "hover");
    Wash(c, hover.Inset(2), 0x50FFFFFF);
    c.Frame(hover.x + 2, hover.y + 2, hover.w - 4, hover.h - 4, 0xFFFFE650, 4);
    // Opaque, so the locked plate of the picture below never shows through.
    BossFace(c, s.Mark({0, 560, 100, 80}, "boss panel"), 0xFF643246);
    BossFace(c, s.Mark({102, 560, 100, 80}, "boss panel hot"), 0xFFC83C50);
    RimmedText(c, s.Mark({152, 642, 55, 26}, "boss label"), "BOSS", ink::kHeading, 14);

    // Small digits 15 x 26 every 17 pixels: "1" to "8", then the dash (drawn 17 wide).
    for (int n = 0; n < 8; ++n)
        DigitGlyph(c, s.Mark({17 * n, 642, 15, 26}, "small " + std::to_string(n + 1)), char('1' + n), ink::kDigit);
    // The dash is cut 17 wide, but its last two columns touch the boss label: it is painted
    // 15 wide like the digits.
    s.Mark({136, 642, 17, 26}, "small -");
    DigitGlyph(c, {136, 642, 15, 26}, '-', ink::kDigit);
    // Large digits 25 x 35, 0 to 9. A tens digit is drawn 20 pixels left of its ones, whose
    // tile covers its last 5 columns, so the strokes keep to the first 20.
    for (int d = 0; d <= 9; ++d) {
        const Box b = s.Mark({25 * d, 672, 25, 35}, "large " + std::to_string(d));
        if (!tiledDigits) {
            DigitGlyph(c, b, char('0' + d), ink::kStar);
            continue;
        }
        c.Fill(b.x, b.y, b.w, b.h, 0xFF142846);
        c.Frame(b.x, b.y, b.w, b.h, ink::kRim, 1);
        DigitGlyph(c, {b.x + 3, b.y + 4, 16, 27}, char('0' + d), ink::kStar);
    }
}

// The panel grid over the landscape; the boss panel shows locked until its piece covers it,
// and the lesson pages, which have no boss, show the doll there.
void PanelGrid(Canvas& c, bool lesson) {
    for (std::size_t k = 0; k < kPanels.size(); ++k) {
        const Box b{kPanels[k].x, kPanels[k].y, 100, 80};
        if (k == 8 && lesson) {
            Plate(c, b, "", 0xE0465F96, ink::kWhite);
            PaintDoll(c, {b.x + 25, b.y + 10, 60, 60});
        } else if (k == 8) {
            Plate(c, b, "", 0xE0464650, ink::kWhite);
            RimmedText(c, b.Inset(10), "Locked", 0xFFA0A0AA, 14);
        } else {
            Plate(c, b, "", 0xD01E2846, ink::kWhite);
        }
    }
}

SheetArt WorldPicture(int w) {
    ScenePainter s(1024, 1024);
    Canvas& c = s.Paint();
    c.Paste(PaintLandscape(kWorlds[std::size_t(w)].landscape, 640, 480), 0, 0);
    s.Mark({0, 0, 640, 480}, "picture");
    // The world's name at the largest size up to 21 pixels that leaves a margin in its plate.
    Plate(c, {12, 10, 616, 56}, "", ink::kPanel, ink::kWhite);
    RimmedText(c, {40, 27, 560, 23}, "World " + std::to_string(w + 1) + ": " + kWorlds[std::size_t(w)].name,
               ink::kHeading);
    PanelGrid(c, false);
    // The legend of the star total (tiles at x 410/430, y 155) and the boss's threshold (x
    // 460/480, y 185) keeps inside x 423-496, y 122-193, where free mode's mode button, at
    // rest or hovered, covers it; free mode draws no digits.
    Plate(c, {423, 122, 74, 72}, "", 0xC0142846, ink::kWhite);
    StarShape(c, {426, 124, 28, 28}, ink::kStar, ink::kRim);
    RimmedText(c, {459, 128, 36, 14}, "Boss", ink::kHeading, 10);
    c.Line(460, 182, 472, 150, ink::kStar, 3);
    // The hovered panel's text (four lines from y 330) and its star line (y 410).
    Wash(c, {355, 322, 280, 112}, 0xA0142846);
    c.Frame(355, 322, 280, 112, ink::kRim, 2);
    PanelPieces(s, true);
    return s.Finish("data/texture/stageselect_" + std::to_string(w + 1) + ".lag",
                    "stageselect_" + std::to_string(w + 1), true);
}

SheetArt LessonPicture() {
    ScenePainter s(1024, 1024);
    Canvas& c = s.Paint();
    c.Paste(PaintLandscape(Landscape::Classroom, 640, 480), 0, 0);
    s.Mark({0, 0, 640, 480}, "picture");
    PanelGrid(c, true);
    Plate(c, {380, 30, 240, 60}, "Lessons", ink::kPanel, ink::kHeading, 28);
    Wash(c, {355, 322, 280, 112}, 0xA0142846);
    c.Frame(355, 322, 280, 112, ink::kRim, 2);
    PanelPieces(s, false);
    // The page header, drawn at (20, 75): page arrows at its ends (clicked over x 20-70 and
    // 300-350, y 90-160), the page number at x 170 (or 150/180) and the count at x 254.
    const Box header = s.Mark({640, 115, 330, 105}, "lesson header");
    Plate(c, header, "", ink::kPanel, ink::kWhite);
    ArrowButton(c, {header.x + 2, header.y + 20, 46, 60}, -1, ink::kButton);
    ArrowButton(c, {header.x + 282, header.y + 20, 46, 60}, 1, ink::kButton);
    RimmedText(c, {header.x + 56, header.y + 8, 218, 34}, "Page", ink::kHeading, 21);
    c.Fill(header.x + 146, header.y + 46, 148, 42, 0xFF141E32);
    c.Line(header.x + 222, header.y + 84, header.x + 244, header.y + 50, ink::kStar, 3);
    return s.Finish("data/texture/stageselect.lag", "stageselect", true);
}

SheetArt Parts() {
    ScenePainter s(512, 128);
    Canvas& c = s.Paint();
    ArrowButton(c, s.Mark({0, 0, 55, 47}, "previous"), -1, ink::kButton);
    ArrowButton(c, s.Mark({56, 0, 55, 47}, "next"), 1, ink::kButton);
    ArrowButton(c, s.Mark({112, 0, 55, 47}, "previous hot"), -1, ink::kButtonHot);
    ArrowButton(c, s.Mark({168, 0, 55, 47}, "next hot"), 1, ink::kButtonHot);
    Plate(c, s.Mark({249, 0, 78, 75}, "mode"), "Mode", 0xFF8C50A0, ink::kWhite, 14);
    Plate(c, s.Mark({328, 0, 78, 75}, "mode hot"), "Mode", ink::kButtonHot, ink::kWhite, 14);
    return s.Finish("data/texture/StageSelect_Parts.lag", "StSl_Parts", true);
}

}  // namespace

std::vector<SheetArt> StageSelectSheets() {
    std::vector<SheetArt> sheets;
    for (int w = 0; w < 8; ++w) sheets.push_back(WorldPicture(w));
    sheets.push_back(LessonPicture());
    sheets.push_back(Parts());
    return sheets;
}

}  // namespace databuilder::scene
