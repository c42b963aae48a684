// The title scene's sheets: the title sheet (background, logo, the two heroes, the menu
// pictures and every piece of the save-slot screen), the maker's logo of the opening, and the
// stage select's leave dialog.

#include <algorithm>
#include <array>
#include <string>

#include "tools/databuilder/Landscapes.h"
#include "tools/databuilder/SceneSheetList.h"

namespace databuilder::scene {

namespace {

constexpr std::uint32_t kSkin = 0xFFFFDCBE;

// A standing figure on a plan of 160 x 400 with its feet at the box's bottom.
struct Figure {
    std::uint32_t hair;
    std::uint32_t clothes;
    std::uint32_t trim;
    bool dress;
};

void PaintFigure(Canvas& c, Box b, const Figure& f) {
    auto X = [&](int v) { return b.x + v * b.w / 160; };
    auto Y = [&](int v) { return b.y + v * b.h / 400; };
    // Legs and shoes.
    c.Fill(X(58), Y(300), X(74) - X(58), Y(380) - Y(300), kSkin);
    c.Fill(X(86), Y(300), X(102) - X(86), Y(380) - Y(300), kSkin);
    c.Frame(X(58), Y(300), X(74) - X(58), Y(380) - Y(300), ink::kRim, 2);
    c.Frame(X(86), Y(300), X(102) - X(86), Y(380) - Y(300), ink::kRim, 2);
    c.Ellipse(X(46), Y(370), X(78) - X(46), Y(398) - Y(370), 0xFF5A3C28, ink::kRim, 2);
    c.Ellipse(X(82), Y(370), X(114) - X(82), Y(398) - Y(370), 0xFF5A3C28, ink::kRim, 2);
    // Body: a dress widens to the knees, a tunic stays straight.
    if (f.dress) {
        const std::array<Point, 4> body{{{X(56), Y(130)}, {X(104), Y(130)}, {X(140), Y(310)}, {X(20), Y(310)}}};
        c.Polygon(body, f.clothes, ink::kRim, 3);
        c.Fill(X(30), Y(290), X(130) - X(30), Y(300) - Y(290), f.trim);
    } else {
        const std::array<Point, 4> body{{{X(50), Y(130)}, {X(110), Y(130)}, {X(118), Y(310)}, {X(42), Y(310)}}};
        c.Polygon(body, f.clothes, ink::kRim, 3);
        c.Fill(X(46), Y(240), X(114) - X(46), Y(254) - Y(240), f.trim);
    }
    // Arms.
    c.Line(X(54), Y(140), X(30), Y(250), ink::kRim, 14 * b.w / 160);
    c.Line(X(106), Y(140), X(130), Y(250), ink::kRim, 14 * b.w / 160);
    c.Line(X(54), Y(140), X(30), Y(250), f.clothes, 10 * b.w / 160);
    c.Line(X(106), Y(140), X(130), Y(250), f.clothes, 10 * b.w / 160);
    c.Ellipse(X(20), Y(244), X(42) - X(20), Y(266) - Y(244), kSkin, ink::kRim, 2);
    c.Ellipse(X(118), Y(244), X(140) - X(118), Y(266) - Y(244), kSkin, ink::kRim, 2);
    // Head: hair behind, face, eyes and a smile.
    c.Ellipse(X(28), Y(20), X(132) - X(28), Y(140) - Y(20), f.hair, ink::kRim, 3);
    c.Ellipse(X(42), Y(44), X(118) - X(42), Y(132) - Y(44), kSkin, ink::kRim, 2);
    c.Fill(X(40), Y(30), X(120) - X(40), Y(60) - Y(30), f.hair);
    c.Ellipse(X(60), Y(78), X(70) - X(60), Y(96) - Y(78), ink::kRim);
    c.Ellipse(X(90), Y(78), X(100) - X(90), Y(96) - Y(78), ink::kRim);
    c.Line(X(70), Y(112), X(90), Y(112), 0xFFC83C50, 3 * b.w / 160);
}

// The heroes' picture lies over the logo's right part: the title shows it from (240, 41) and the
// logo at (171, 32, 269, 173), so its first 200 columns stay clear down to row 170. Sorvin stands
// on the right, Nelet before him below the logo, her doll at her feet.
void PaintHeroes(Canvas& c, Box b) {
    PaintFigure(c, {b.x + 210, b.y + 4, 180, b.h - 8}, {0xFF3C2814, 0xFF3C64B4, 0xFFF0D232, false});
    PaintFigure(c, {b.x + 92, b.y + 172, 112, b.h - 176}, {0xFFB4642D, 0xFFD24678, 0xFFFFFFFF, true});
    PaintDoll(c, {b.x + 30, b.y + 340, 56, 56});
}

// A menu picture: a signboard with the word on it, in the top `band` rows of the picture. The
// menu's pictures overlap where the title places them, each the next one down drawn first, so
// each shows only the rows above the next one's top and the rest of it stays clear.
void MenuSign(Canvas& c, Box b, int band, std::string_view word, std::uint32_t board) {
    const int boardHeight = std::min(band - 4, 60);
    if (band - boardHeight > 16) {
        const int post = band - boardHeight;
        c.Fill(b.x + b.w / 2 - 5, b.y + boardHeight - 2, 10, post, 0xFF82552D);
        c.Frame(b.x + b.w / 2 - 5, b.y + boardHeight - 2, 10, post, ink::kRim, 2);
    }
    c.Ellipse(b.x + 4, b.y + 2, b.w - 8, boardHeight, board, ink::kRim, 3);
    RimmedText(c, {b.x + 14, b.y + 6, b.w - 28, boardHeight - 8}, word, ink::kWhite, 21);
}

void PaintLogo(Canvas& c, Box b) {
    c.Ellipse(b.x + 4, b.y + 4, b.w - 8, b.h - 8, 0xF0FFF5DC, 0xFF8C5A28, 4);
    RimmedText(c, {b.x + 20, b.y + 22, b.w - 40, 44}, "Sorvin", 0xFF3C64B4, 35);
    RimmedText(c, {b.x + 20, b.y + 68, b.w - 40, 28}, "and", 0xFF8C5A28, 21);
    RimmedText(c, {b.x + 20, b.y + 98, b.w - 40, 44}, "Nelet", 0xFFD24678, 35);
    StarShape(c, {b.x + 22, b.y + 120, 34, 34}, ink::kStar, ink::kRim);
    StarShape(c, {b.x + b.w - 56, b.y + 120, 34, 34}, ink::kStar, ink::kRim);
}

void SideTree(Canvas& c, Box b, std::uint32_t crown) {
    c.Fill(b.x + b.w / 2 - 10, b.y + b.h / 2, 20, b.h / 2, 0xFF6E4628);
    c.Frame(b.x + b.w / 2 - 10, b.y + b.h / 2, 20, b.h / 2, ink::kRim, 2);
    c.Ellipse(b.x + 4, b.y + 10, b.w - 8, b.h * 2 / 3, crown, 0xFF1E3C1E, 3);
    c.Ellipse(b.x + 24, b.y + 40, 18, 18, 0xFFE64646, ink::kRim, 1);
    c.Ellipse(b.x + b.w - 44, b.y + 70, 18, 18, 0xFFE64646, ink::kRim, 1);
}

SheetArt TitleSheet() {
    ScenePainter s(2048, 1024);
    Canvas& c = s.Paint();

    c.Paste(PaintLandscape(Landscape::Meadow, 640, 480), 384, 544);
    s.Mark({384, 544, 640, 480}, "title bg");
    PaintLogo(c, s.Mark({0, 639, 269, 173}, "logo"));
    PaintHeroes(c, s.Mark({0, 0, 400, 414}, "heroes"));

    // The menu's places on the screen: start at y 106, lesson 178, records 236, the fourth
    // picture 303 and quit 383; the bands keep a few rows between neighbours.
    MenuSign(c, s.Mark({0, 415, 160, 109}, "start"), 66, "Start", 0xFFE6643C);
    s.Mark({0, 414, 160, 109}, "start (opening)");
    MenuSign(c, s.Mark({160, 415, 173, 111}, "lesson"), 54, "Lesson", 0xFF3CA050);
    MenuSign(c, s.Mark({333, 415, 162, 111}, "records"), 62, "Records", 0xFF3C78C8);
    s.Mark({333, 414, 162, 111}, "records (opening)");
    // The fourth picture does nothing when clicked: the version over a row of flowers.
    const Box fourth = s.Mark({0, 525, 169, 114}, "fourth");
    for (int i = 0; i < 5; ++i) {
        const int x = fourth.x + 12 + i * 30;
        c.Line(x + 8, fourth.y + 74, x + 8, fourth.y + 50, 0xFF3C8C3C, 3);
        c.Ellipse(x, fourth.y + 34 + (i % 2) * 6, 18, 18, i % 2 ? 0xFFF0D232 : 0xFFE67896, ink::kRim, 1);
    }
    RimmedText(c, {fourth.x + 10, fourth.y + 2, fourth.w - 20, 28}, "V1.11b", ink::kHeading, 21);
    MenuSign(c, s.Mark({169, 526, 116, 97}, "quit"), 92, "Quit", 0xFF8C7896);
    s.Mark({169, 525, 116, 97}, "quit (opening)");

    Plate(c, s.Mark({400, 240, 435, 50}, "heading: play"), "Choose a slot", ink::kPanel, ink::kHeading, 28);
    Plate(c, s.Mark({840, 240, 360, 50}, "heading: empty"), "Empty which slot?", 0xF0782837, ink::kHeading, 21);
    const std::array<std::uint32_t, 4> panels{0xF0325A96, 0xF0D2962D, 0xF0823246, 0xF0E65050};
    const std::array<const char*, 4> panelNames{"slot", "slot hot", "slot (empty mode)", "slot hot (empty mode)"};
    for (int k = 0; k < 4; ++k) {
        const Box b = s.Mark({495 + 205 * k, 294, 205, 151}, panelNames[std::size_t(k)]);
        Plate(c, b, "", panels[std::size_t(k)], ink::kWhite);
    }
    for (int i = 0; i < 4; ++i) {
        const std::string letter = std::string("Slot ") + char('A' + i);
        RimmedText(c, s.Mark({1551, 68 + 24 * i, 76, 24}, letter), letter, ink::kHeading, 14);
    }
    RimmedText(c, s.Mark({1283, 68, 132, 27}, "empty"), "New game", ink::kWhite, 14);
    RimmedText(c, s.Mark({1283, 95, 132, 27}, "progress"), "Progress", ink::kWhite, 14);
    RimmedText(c, s.Mark({1283, 122, 79, 21}, "stars"), "Stars", ink::kStar, 14);
    for (int p = 0; p <= 8; ++p) {
        const Box b = s.Mark({1416, 68 + 26 * p, 136, 26}, "progress " + std::to_string(p));
        c.Fill(b.x + 2, b.y + 2, b.w - 4, b.h - 4, 0xC0142846);
        RimmedText(c, b.Inset(2), p < 8 ? "World " + std::to_string(p + 1) : "All clear!", p < 8 ? ink::kWhite : ink::kStar, 14);
    }
    Plate(c, s.Mark({0, 813, 307, 51}, "empty button"), "Empty a slot", 0xFF823246, ink::kWhite, 21);
    Plate(c, s.Mark({0, 866, 307, 51}, "empty button (on)"), "Stop emptying", 0xFFE65050, ink::kWhite, 21);

    const Box confirm = s.Mark({947, 0, 335, 223}, "confirmation");
    Plate(c, confirm, "", ink::kPanel, ink::kWhite);
    RimmedText(c, {confirm.x + 10, confirm.y + 10, confirm.w - 20, 40}, "Empty this slot?", ink::kHeading, 21);
    Plate(c, {confirm.x + 14, confirm.y + 64, confirm.w - 28, 57}, "Yes, empty it", 0xFF823246, ink::kWhite, 21);
    Plate(c, {confirm.x + 14, confirm.y + 139, confirm.w - 28, 57}, "No, keep it", ink::kButton, ink::kWhite, 21);
    const Box glow = s.Mark({1282, 0, 327, 67}, "highlight");
    c.Fill(glow.x, glow.y, glow.w, glow.h, 0x40FFFFFF);
    c.Frame(glow.x, glow.y, glow.w, glow.h, 0xFFFFE650, 4);

    SideTree(c, s.Mark({833, 0, 112, 208}, "side left"), 0xFF3C9B3C);
    SideTree(c, s.Mark({720, 0, 112, 208}, "side right"), 0xFF50AF46);
    return s.Finish("data/texture/Title.lag", "Title", true);
}

SheetArt MakerLogo() {
    ScenePainter s(640, 480);
    Canvas& c = s.Paint();
    const Box all = s.Mark({0, 0, 640, 480}, "logo");
    c.Gradient(all.x, all.y, all.w, all.h, 0xFF0A1428, 0xFF1E3250);
    c.Ellipse(250, 90, 140, 140, 0xFF3C78C8, ink::kWhite, 6);
    c.Fill(280, 125, 80, 18, ink::kWhite);
    c.Fill(311, 125, 18, 80, ink::kWhite);
    RimmedText(c, {120, 260, 400, 70}, "Tembrisk", ink::kWhite, 56);
    RimmedText(c, {120, 340, 400, 30}, "presents", 0xFF8CB4E6, 21);
    return s.Finish("data/texture/tembrisk.lag", "tembrisk", true);
}

SheetArt LeaveDialog() {
    ScenePainter s(512, 512);
    Canvas& c = s.Paint();
    const Box d = s.Mark({0, 0, 360, 300}, "dialog");
    Plate(c, d, "", ink::kPanel, ink::kWhite);
    RimmedText(c, {20, 20, 320, 70}, "Back to the\ntitle?", ink::kHeading, 28);
    // The buttons lie where the stage select takes their clicks.
    Plate(c, {50, 108, 91, 91}, "Yes", 0xFF3CA050, ink::kWhite, 28);
    Plate(c, {220, 108, 91, 91}, "No", 0xFFA03C50, ink::kWhite, 28);
    RimmedText(c, {20, 220, 320, 50}, "Esc or right click: stay", 0xFF8CB4E6, 14);
    return s.Finish("data/texture/submenu.lag", "submenu", true);
}

}  // namespace

std::vector<SheetArt> TitleSheets() {
    std::vector<SheetArt> sheets;
    sheets.push_back(TitleSheet());
    sheets.push_back(MakerLogo());
    sheets.push_back(LeaveDialog());
    return sheets;
}

}  // namespace databuilder::scene
