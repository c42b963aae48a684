// The chip sheets: every block, hazard and item of a stage as 80- and 40-pixel chips.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "tools/databuilder/ItemColours.h"
#include "tools/databuilder/StageArt.h"

namespace databuilder {

using namespace stage;

namespace {

// Kinds by colour, so a player tells them apart at a glance. The blocks a click switches keep
// well away from the hues of the keys (red, yellow, blue), and the timed blocks from the
// fourth switch colour (green) too.
constexpr std::array<std::uint32_t, 6> kGround = {Rgb(150, 100, 60),  Rgb(130, 130, 140), Rgb(90, 150, 70),
                                                  Rgb(200, 170, 110), Rgb(100, 120, 170), Rgb(150, 100, 150)};
constexpr std::uint32_t kClick = Rgb(120, 210, 40);
constexpr std::uint32_t kClickStand = Rgb(40, 190, 210);
constexpr std::uint32_t kTimed = Rgb(220, 70, 200);
constexpr std::uint32_t kBrick = Rgb(190, 80, 60);
constexpr std::uint32_t kCrumble = Rgb(205, 175, 120);
constexpr std::uint32_t kDoll = Rgb(245, 150, 200);
constexpr std::uint32_t kPoison = Rgb(150, 60, 190);
constexpr std::uint32_t kMistSwitched = WithAlpha(kPoison, 235);
constexpr std::uint32_t kMistAlways = Rgb(105, 165, 25, 235);

// A timed chip: the bar shows how much of its time is left (3, 2, 1 thirds; 0 when off).
void TimedChip(Canvas& c, int x, int y, int s, int thirds) {
    if (thirds == 0) {
        PaintGhostChip(c, x, y, s, s, Darken(kTimed));
        return;
    }
    PaintChip(c, x, y, s, s, kTimed);
    const int bar = (s - s / 4) * thirds / 3;
    c.Fill(x + s / 8, y + s / 4, bar, s / 6, kWhite);
    c.Frame(x + s / 8, y + s / 4, s - s / 4, s / 6, kInk);
}

// The round push button of a click block: raised when the block is there, a ring when not.
void PushButton(Canvas& c, int x, int y, int s, bool on) {
    const int d = s / 2, edge = std::max(2, s / 20);
    if (on) {
        c.Ellipse(x + s / 4, y + s / 4, d, d, Lighten(kClick), kInk, edge);
        c.Ellipse(x + s * 3 / 8, y + s * 5 / 16, d / 2, d / 3, kWhite);
    } else {
        c.Ellipse(x + s / 4, y + s / 4, d, d, 0, Darken(kClick), edge);
    }
}

// The diamond of a click block that Nelet can stand on: solid when there, an outline when not.
void StandDiamond(Canvas& c, int x, int y, int s, bool on) {
    const std::array<Point, 4> diamond = {{{x + s / 2, y + s / 5}, {x + s * 4 / 5, y + s / 2}, {x + s / 2, y + s * 4 / 5},
                                           {x + s / 5, y + s / 2}}};
    c.Polygon(diamond, on ? Lighten(kClickStand) : 0, on ? kInk : Darken(kClickStand), std::max(2, s / 20));
}

// Four rivets in the corners of a switch block, so it reads as the switch's own block.
void Rivets(Canvas& c, int x, int y, int s, std::uint32_t colour) {
    const int r = std::max(3, s / 8), in = s / 6;
    for (int k = 0; k < 4; ++k)
        c.Ellipse(x + (k % 2 ? s - in - r : in), y + (k / 2 ? s - in - r : in), r, r, colour);
}

// The doll's head and body, as the doll blocks show it.
void DollMark(Canvas& c, int x, int y, int s) {
    const int edge = std::max(1, s / 40);
    c.Ellipse(x + s * 7 / 20, y + s / 5, s * 3 / 10, s * 3 / 10, kWhite, kInk, edge);
    c.Fill(x + s * 3 / 8, y + s / 2 + s / 40, s / 4, s / 5, kWhite);
    c.Frame(x + s * 3 / 8, y + s / 2 + s / 40, s / 4, s / 5, kInk, edge);
}

void BrickLines(Canvas& c, int x, int y, int s) {
    for (int row = 1; row < 4; ++row) c.Fill(x + 2, y + row * s / 4, s - 4, 1, kInk);
    for (int row = 0; row < 4; ++row) c.Fill(x + (row % 2 ? s / 4 : 3 * s / 4), y + row * s / 4, 1, s / 4, kInk);
}

void Cracks(Canvas& c, int x, int y, int s) {
    c.Line(x + s / 5, y + s / 6, x + s / 2, y + s / 2, kInk);
    c.Line(x + s / 2, y + s / 2, x + s * 4 / 5, y + s / 3, kInk);
    c.Line(x + s / 2, y + s / 2, x + s / 2 - s / 10, y + s * 5 / 6, kInk);
}

// Pieces of a crumbling chip, fewer and smaller as it falls apart (stage 0 the first).
void CrumblePieces(Canvas& c, int x, int y, int s, int stage) {
    const int pieces = 4 - std::min(stage, 3);
    const int size = s / 2 - stage * s / 14 - 2;
    for (int i = 0; i < pieces; ++i) {
        // Outer pieces drift apart and everything sinks, but stays inside the cell.
        const int px = x + (i % 2) * s / 2 + stage * 2 * (i % 2 ? 1 : -1) + s / 8;
        const int py = y + (i / 2) * s / 2 + stage * s / 12;
        const int cx = std::clamp(px, x, x + s - size), cy = std::clamp(py, y, y + s - size);
        c.Fill(cx, cy, size, size, kCrumble);
        c.Frame(cx, cy, size, size, kInk);
    }
}

void Keyhole(Canvas& c, int x, int y, int s) {
    c.Ellipse(x + s * 2 / 5, y + s / 3, s / 5, s / 5, kInk);
    c.Fill(x + s * 9 / 20, y + s / 2, s / 10, s / 4, kInk);
}

void Star(Canvas& c, int x, int y, int s, std::uint32_t fill) {
    const int cx = x + s / 2, cy = y + s / 2 + s / 20, r = s * 9 / 20;
    // Five points outside, five inside, as unit offsets x100.
    static constexpr std::array<std::array<int, 2>, 10> kStar = {
        {{0, -100}, {24, -31}, {95, -31}, {38, 12}, {59, 81}, {0, 38}, {-59, 81}, {-38, 12}, {-95, -31}, {-24, -31}}};
    std::array<Point, 10> pts{};
    for (std::size_t i = 0; i < kStar.size(); ++i) pts[i] = {cx + kStar[i][0] * r / 100, cy + kStar[i][1] * r / 100};
    c.Polygon(pts, fill, kInk, 1);
}

void Key(Canvas& c, int x, int y, int s, std::uint32_t colour) {
    c.Ellipse(x + s / 8 - 1, y + s / 4 - 1, s * 3 / 8 + 2, s * 3 / 8 + 2, 0, kInk, 1);
    c.Ellipse(x + s / 8, y + s / 4, s * 3 / 8, s * 3 / 8, 0, colour, s / 10);
    c.Fill(x + s / 2, y + s * 7 / 16 - 2, s * 3 / 8, s / 8, colour);
    c.Frame(x + s / 2, y + s * 7 / 16 - 2, s * 3 / 8, s / 8, kInk);
    c.Fill(x + s * 3 / 4, y + s * 9 / 16 - 2, s / 10, s / 6, colour);
    c.Frame(x + s * 3 / 4, y + s * 9 / 16 - 2, s / 10, s / 6, kInk);
}

// Spikes pointing in a keypad direction (8 up, 6 right, 2 down, 4 left) on a base plate.
void Spikes(Canvas& c, int x, int y, int s, int direction, std::uint32_t colour) {
    // (along, out) from the base: mapped by the direction onto the chip.
    const auto at = [&](int along, int out) -> Point {
        switch (direction) {
            case 8: return {x + along, y + s - 1 - out};
            case 2: return {x + along, y + out};
            case 6: return {x + out, y + along};
            default: return {x + s - 1 - out, y + along};
        }
    };
    const int plate = s / 6;
    const Point a = at(0, 0), b = at(s - 1, plate);
    c.Fill(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1, Darken(colour));
    for (int i = 0; i < 3; ++i) {
        const int left = i * s / 3, right = (i + 1) * s / 3 - 1;
        const std::array<Point, 3> tooth = {at(left, plate), at(right, plate), at((left + right) / 2, s - 2)};
        c.Polygon(tooth, colour, kInk, 1);
    }
}

// A spring squeezed by `squeeze` (0 at rest, 2 the most).
void Spring(Canvas& c, int x, int y, int s, int squeeze) {
    const int top = y + s / 8 + squeeze * s / 6;
    c.Fill(x + s / 8, top, s * 3 / 4, s / 8, Rgb(220, 60, 60));
    c.Frame(x + s / 8, top, s * 3 / 4, s / 8, kInk);
    const int coilTop = top + s / 8, coilBottom = y + s - s / 8;
    for (int k = 0; k < 4; ++k) {
        const int y0 = coilTop + (coilBottom - coilTop) * k / 4, y1 = coilTop + (coilBottom - coilTop) * (k + 1) / 4;
        c.Line(x + s / 4, y0, x + s * 3 / 4, (y0 + y1) / 2, Rgb(90, 90, 100), 2);
        c.Line(x + s * 3 / 4, (y0 + y1) / 2, x + s / 4, y1, Rgb(90, 90, 100), 2);
    }
    c.Fill(x + s / 8, coilBottom, s * 3 / 4, s / 8, Rgb(90, 90, 100));
    c.Frame(x + s / 8, coilBottom, s * 3 / 4, s / 8, kInk);
}

// An elevator platform: its arrows climb with the frame, one arrow spacing over the ten frames.
void Elevator(Canvas& c, int x, int y, int s, int frame) {
    c.Fill(x + 2, y + 2, s - 4, s - 4, Rgb(170, 180, 195));
    c.Frame(x + 2, y + 2, s - 4, s - 4, kInk, 2);
    const int shift = frame * 16 / 10;
    for (int k = -1; k < 3; ++k) {
        const int ay = y + s - 8 - k * 16 - shift;
        if (ay < y + 6 || ay > y + s - 10) continue;
        const std::array<Point, 3> arrow = {{{x + s / 2, ay - 4}, {x + s / 2 + 8, ay + 4}, {x + s / 2 - 8, ay + 4}}};
        c.Polygon(arrow, Rgb(40, 120, 220), kInk, 1);
    }
}

void Waves(Canvas& c, int x, int y, int w, int h, int phase) {
    c.Fill(x, y, w, h, Rgb(60, 130, 220, 220));
    for (int row = 4 + phase; row < h; row += 10)
        for (int i = 0; i < w; i += 10) c.Line(x + i, y + row, x + i + 5, y + row - 2, Rgb(200, 230, 255), 1);
}

void Mushroom(Canvas& c, int x, int y, int s, std::uint32_t cap) {
    c.Fill(x + s * 3 / 8, y + s / 2, s / 4, s * 2 / 5, Rgb(240, 225, 190));
    c.Frame(x + s * 3 / 8, y + s / 2, s / 4, s * 2 / 5, kInk);
    c.Ellipse(x + 2, y + s / 8, s - 4, s / 2 + 2, cap, kInk, 2);
    c.Ellipse(x + s / 4, y + s / 4, s / 6, s / 8, kWhite);
    c.Ellipse(x + s * 3 / 5, y + s / 5, s / 6, s / 8, kWhite);
}

// A poison mist: a dense cloud with a dark rim and a skull, so a player keeps the doll away
// from it. Switched off it is a faint haze with neither. The puffs drift from frame to frame.
void Mist(Canvas& c, int x, int y, int s, std::uint32_t colour, int frame, bool deadly) {
    const int o = frame * s / 10;
    const struct {
        int x, y, w, h;
    } puffs[] = {{x + 3 + o, y + s / 4, s / 2, s / 2},
                 {x + s / 4, y + 3, s / 2, s / 2},
                 {x + s / 2 - 3 - o, y + s / 5, s / 2, s / 2},
                 {x + s / 5, y + s * 2 / 5, s * 3 / 5, s / 2 - 2}};
    // Every rim first and every fill over them, so only the cloud's outer edge stays dark.
    if (deadly)
        for (const auto& p : puffs) c.Ellipse(p.x - 1, p.y - 1, p.w + 2, p.h + 2, kInk);
    for (const auto& p : puffs) c.Ellipse(p.x, p.y, p.w, p.h, colour);
    if (!deadly) return;
    const int cx = x + s / 2, cy = y + s / 2;
    c.Ellipse(cx - 7, cy - 9, 14, 12, kWhite, kInk, 1);
    c.Fill(cx - 4, cy + 1, 8, 5, kWhite);
    c.Frame(cx - 4, cy + 1, 8, 5, kInk);
    c.Fill(cx - 4, cy - 5, 3, 3, kInk);
    c.Fill(cx + 1, cy - 5, 3, 3, kInk);
    c.Fill(cx - 1, cy + 2, 1, 3, kInk);
    c.Fill(cx + 1, cy + 2, 1, 3, kInk);
}

void Crystal(Canvas& c, int x, int y, int s, std::uint32_t colour, int frame) {
    const std::array<Point, 6> gem = {{{x + s / 2, y + s / 10},
                                       {x + s * 4 / 5, y + s / 3},
                                       {x + s * 4 / 5, y + s * 2 / 3},
                                       {x + s / 2, y + s * 9 / 10},
                                       {x + s / 5, y + s * 2 / 3},
                                       {x + s / 5, y + s / 3}}};
    c.Polygon(gem, colour, kInk, 2);
    c.Line(x + s / 2, y + s / 10, x + s / 2, y + s * 9 / 10, Lighten(colour), 1);
    // The glint moves down the gem frame by frame.
    const int gy = y + s / 4 + frame * s / 6;
    c.Ellipse(x + s / 3, gy, s / 6, s / 10, kWhite);
}

// Moshu, the creature of the Teskel fight, facing 6 (right) or 4 (left).
void Creature(Canvas& c, int x, int y, int s, int facing) {
    c.Ellipse(x + s / 10, y + s / 5, s * 4 / 5, s * 7 / 10, Rgb(180, 140, 220), kInk, 2);
    const int ex = facing == 6 ? x + s * 3 / 5 : x + s / 4;
    c.Ellipse(ex, y + s * 2 / 5, s / 8, s / 6, kInk);
    c.Fill(ex - s / 20, y + s * 11 / 20, s / 4, s / 20, kInk);
    c.Ellipse(facing == 6 ? x + s / 8 : x + s * 3 / 4, y + s / 8, s / 8, s / 5, Rgb(180, 140, 220), kInk, 2);
}

}  // namespace

SheetArt MapChipLArt() {
    constexpr int s = 80;
    SheetPainter sheet(512, 1024);
    Canvas& c = sheet.Paint();
    for (int chip = 0; chip < 6; ++chip) {
        PaintChip(c, chip * s, 0, s, s, kGround[std::size_t(chip)]);
        sheet.Rect(chip * s, 0, s, s, "block " + std::to_string(chip));
    }
    PaintGhostChip(c, 0, 80, s, s, kClick);
    PushButton(c, 0, 80, s, false);
    PaintChip(c, 80, 80, s, s, kClick);
    PushButton(c, 80, 80, s, true);
    PaintChip(c, 160, 80, s, s, kBrick);
    BrickLines(c, 160, 80, s);
    PaintChip(c, 240, 80, s, s, kCrumble);
    Cracks(c, 240, 80, s);
    PaintChip(c, 320, 80, s, s, kDoll);
    DollMark(c, 320, 80, s);
    for (const auto& [x, label] : {std::pair{0, "11 off"}, {80, "11 on"}, {160, "break"}, {240, "crumble"}, {320, "doll"}})
        sheet.Rect(x, 80, s, s, label);

    for (int t = 0; t < 4; ++t) {
        TimedChip(c, t * s, 160, s, t == 0 ? 0 : 4 - t);
        sheet.Rect(t * s, 160, s, s, t == 0 ? "timed off" : "timed " + std::to_string(4 - t) + "/3");
    }
    Creature(c, 320, 160, s, 6);
    Creature(c, 400, 160, s, 4);
    sheet.Rect(320, 160, s, s, "Moshu R");
    sheet.Rect(400, 160, s, s, "Moshu L");

    for (int colour = 0; colour < int(kKeyColourCount); ++colour) {
        PaintChip(c, colour * s, 240, s, s, kItemColours[std::size_t(colour)]);
        Keyhole(c, colour * s, 240, s);
        sheet.Rect(colour * s, 240, s, s, "door " + std::to_string(colour));
    }
    PaintGhostChip(c, 240, 240, s, s, kClickStand);
    StandDiamond(c, 240, 240, s, false);
    PaintChip(c, 320, 240, s, s, kClickStand);
    StandDiamond(c, 320, 240, s, true);
    sheet.Rect(240, 240, s, s, "15 off");
    sheet.Rect(320, 240, s, s, "15 on");

    // Crystals: colours 0 and 3 on row 320 and 400 at columns 0-2, colours 1 and 2 at 3-5.
    for (int frame = 0; frame < 3; ++frame) {
        const struct {
            int colour, x, y;
        } placed[] = {{0, frame * s, 320}, {1, (frame + 3) * s, 320}, {2, (frame + 3) * s, 400}, {3, frame * s, 400}};
        for (const auto& p : placed) {
            Crystal(c, p.x, p.y, s, kItemColours[std::size_t(p.colour)], frame);
            sheet.Rect(p.x, p.y, s, s, "crystal " + std::to_string(p.colour) + " f" + std::to_string(frame));
        }
    }
    for (int stage = 0; stage < 3; ++stage) {
        CrumblePieces(c, stage * s, 480, s, stage);
        sheet.Rect(stage * s, 480, s, s, "crumble f" + std::to_string(stage));
    }
    return sheet.Finish("data/texture/MapChip_L.lag", "MapChip_L", true);
}

SheetArt MapChipSArt() {
    constexpr int s = 40;
    SheetPainter sheet(512, 512);
    Canvas& c = sheet.Paint();
    const auto chip = [&](int x, int y, std::uint32_t fill, const std::string& label) {
        PaintChip(c, x, y, s, s, fill);
        sheet.Rect(x, y, s, s, label);
    };
    const auto ghost = [&](int x, int y, std::uint32_t colour, const std::string& label) {
        PaintGhostChip(c, x, y, s, s, colour);
        sheet.Rect(x, y, s, s, label);
    };

    // Row 0: ground chips 0-5 (3 doubles as Teskel's breakable block, 5 as Fennil's spent
    // switch), the two Yarrik blocks, ground chips 9-11.
    for (int n = 0; n < 6; ++n)
        chip(n * s, 0, kGround[std::size_t(n)],
             n == 3 ? "chip 3 / Skiv" : n == 5 ? "chip 5 / Fennil used" : "chip " + std::to_string(n));
    // Yarrik's two block sets: a cross on one, a ring on the other.
    chip(280, 0, Rgb(120, 60, 170), "Yarrik 141");
    c.Line(288, 8, 311, 31, Lighten(Rgb(120, 60, 170)), 3);
    c.Line(311, 8, 288, 31, Lighten(Rgb(120, 60, 170)), 3);
    chip(320, 0, Rgb(40, 150, 150), "Yarrik 142");
    c.Ellipse(328, 8, 24, 24, 0, Lighten(Rgb(40, 150, 150)), 3);
    for (int n = 9; n < 12; ++n) chip(n * s, 0, Lighten(kGround[std::size_t(n - 6)]), "chip " + std::to_string(n));

    // Row 40.
    ghost(0, 40, kClick, "13 off");
    PushButton(c, 0, 40, s, false);
    chip(40, 40, kClick, "13 on");
    PushButton(c, 40, 40, s, true);
    for (int t = 0; t < 4; ++t) {
        TimedChip(c, 80 + t * s, 40, s, t == 0 ? 0 : 4 - t);
        sheet.Rect(80 + t * s, 40, s, s, t == 0 ? "timed off" : "timed " + std::to_string(4 - t) + "/3");
    }
    chip(240, 40, kBrick, "break");
    BrickLines(c, 240, 40, s);
    chip(280, 40, kCrumble, "crumble");
    Cracks(c, 280, 40, s);
    c.Fill(360, 45, 25, 30, kBrick);
    c.Frame(360, 45, 25, 30, kInk);
    c.Fill(388, 45, 12, 15, kBrick);
    c.Frame(388, 45, 12, 15, kInk);
    sheet.Rect(360, 45, 25, 30, "frag");
    sheet.Rect(388, 45, 12, 15, "frag");
    chip(400, 40, Lighten(kGround[0]), "chip 12");
    chip(440, 40, Lighten(kGround[1]), "chip 13");

    // Row 80: keys, the star, the crumbling chip's pieces.
    for (int colour = 0; colour < int(kKeyColourCount); ++colour) {
        Key(c, colour * s, 80, s, kItemColours[std::size_t(colour)]);
        sheet.Rect(colour * s, 80, s, s, "key " + std::to_string(colour));
    }
    Star(c, 120, 80, s, Rgb(255, 215, 40));
    sheet.Rect(120, 80, s, s, "star");
    for (int stage = 0; stage < 5; ++stage) {
        CrumblePieces(c, 160 + stage * s, 80, s, stage);
        sheet.Rect(160 + stage * s, 80, s, s, "crumble f" + std::to_string(stage));
    }

    // Row 120: needles 71 (8, 6, 2, 4), the doll block, the spring at rest, squeezed, half.
    constexpr std::array<int, 4> kDirections = {8, 6, 2, 4};
    for (int i = 0; i < 4; ++i) {
        Spikes(c, i * s, 120, s, kDirections[std::size_t(i)], Rgb(200, 200, 210));
        sheet.Rect(i * s, 120, s, s, "needle 71 d" + std::to_string(kDirections[std::size_t(i)]));
    }
    chip(160, 120, kDoll, "doll");
    DollMark(c, 160, 120, s);
    for (int i = 0; i < 3; ++i) {
        Spring(c, 200 + i * s, 120, s, i);
        sheet.Rect(200 + i * s, 120, s, s, "spring " + std::to_string(i));
    }

    // Row 160: the elevator's ten frames.
    for (int f = 0; f < 10; ++f) {
        Elevator(c, f * s, 160, s, f);
        sheet.Rect(f * s, 160, s, s, "elev " + std::to_string(f));
    }

    // Row 200: mushrooms (small-making red, big-making green), the extending pillar (two
    // rows), the ice, needles 75.
    Mushroom(c, 0, 200, s, Rgb(60, 180, 80));
    sheet.Rect(0, 200, s, s, "mush big");
    Mushroom(c, 40, 200, s, Rgb(220, 50, 50));
    sheet.Rect(40, 200, s, s, "mush small");
    PaintChip(c, 80, 200, s, 80, Rgb(120, 200, 120));
    for (int k = 1; k < 4; ++k) c.Fill(84, 200 + k * 20, s - 8, 2, Darken(Rgb(120, 200, 120)));
    sheet.Rect(80, 200, s, 80, "extend");
    PaintChip(c, 280, 200, s, s, Rgb(190, 235, 250, 230));
    c.Line(288, 208, 300, 220, kWhite, 2);
    sheet.Rect(280, 200, s, s, "ice");
    for (int i = 0; i < 4; ++i) {
        Spikes(c, 320 + i * s, 200, s, kDirections[std::size_t(i)], Rgb(200, 90, 90));
        sheet.Rect(320 + i * s, 200, s, s, "needle 75 d" + std::to_string(kDirections[std::size_t(i)]));
    }

    // Row 240: click 16 and the mists (kind 91 at 320/360, kind 90 at 400/440). Kind 90 has
    // the poison switch's violet, as that switch turns it on and off; kind 91 is always on.
    ghost(240, 240, kClickStand, "16 off");
    StandDiamond(c, 240, 240, s, false);
    chip(280, 240, kClickStand, "16 on");
    StandDiamond(c, 280, 240, s, true);
    for (int f = 0; f < 2; ++f) {
        Mist(c, 320 + f * s, 240, s, kMistAlways, f, true);
        sheet.Rect(320 + f * s, 240, s, s, "mist 91 f" + std::to_string(f));
        Mist(c, 400 + f * s, 240, s, kMistSwitched, f, true);
        sheet.Rect(400 + f * s, 240, s, s, "mist 90 f" + std::to_string(f));
    }

    // Rows 280 and 320: switches and switch blocks of colours 0-3 (colour 1 first on the
    // sheet), the poison switch, the idle mist, Fennil's turn switch, lava.
    constexpr std::array<int, 4> kColumn = {160, 0, 80, 240};
    for (int colour = 0; colour < 4; ++colour) {
        const int x = kColumn[std::size_t(colour)];
        const std::uint32_t tint = kItemColours[std::size_t(colour)];
        for (int set = 0; set < 2; ++set) {
            const int sx = x + set * s;
            c.Fill(sx + 4, 280 + 30, s - 8, 8, Rgb(110, 110, 120));
            c.Frame(sx + 4, 280 + 30, s - 8, 8, kInk);
            const int top = set ? 280 + 22 : 280 + 12;
            c.Fill(sx + 10, top, s - 20, 280 + 30 - top, tint);
            c.Frame(sx + 10, top, s - 20, 280 + 30 - top, kInk, 2);
            sheet.Rect(sx, 280, s, s, "sw " + std::to_string(colour) + (set ? " set" : " clear"));
        }
        ghost(x, 320, tint, "swblk " + std::to_string(colour) + " off");
        Rivets(c, x, 320, s, Darken(tint));
        chip(x + s, 320, tint, "swblk " + std::to_string(colour) + " on");
        Rivets(c, x + s, 320, s, kInk);
    }
    for (int set = 0; set < 2; ++set) {
        const int sx = 320 + set * s;
        c.Fill(sx + 4, 310, s - 8, 8, Rgb(110, 110, 120));
        c.Frame(sx + 4, 310, s - 8, 8, kInk);
        c.Ellipse(sx + 8, set ? 296 : 286, s - 16, s - 16, kPoison, kInk, 2);
        sheet.Rect(sx, 280, s, s, set ? "poison set" : "poison clear");
    }
    Mist(c, 400, 280, s, WithAlpha(kMistSwitched, 90), 0, false);
    sheet.Rect(400, 280, s, s, "mist 90 idle");
    chip(320, 320, Rgb(250, 120, 170), "Fennil sw 0");
    c.Line(326, 330, 354, 330, kInk, 2);
    c.Line(326, 330, 332, 325, kInk, 2);
    c.Line(354, 330, 348, 335, kInk, 2);
    chip(320, 360, Rgb(250, 170, 120), "Fennil sw 1");
    c.Polygon(std::array<Point, 3>{{{340, 364}, {348, 374}, {332, 374}}}, kInk);
    c.Gradient(360, 320, s, 160, Rgb(255, 200, 40), Rgb(200, 40, 20));
    for (int k = 0; k < 5; ++k) c.Ellipse(364 + (k * 13) % 28, 330 + k * 30, 8, 8, Rgb(255, 240, 150));
    c.Frame(360, 320, s, 160, Rgb(120, 20, 10));
    sheet.Rect(360, 320, s, 160, "lava");

    // Row 360: Gorvy blocks 0-3.
    for (int colour = 0; colour < 4; ++colour) {
        chip(colour * s, 360, Darken(kItemColours[std::size_t(colour)]), "Gorvy blk " + std::to_string(colour));
        c.Frame(colour * s + 8, 368, s - 16, s - 16, kWhite);
    }

    // Rows 400 and 440: the river (top and the stretched part), the axe's four frames, the
    // bridge (cut from the right as it collapses).
    Waves(c, 0, 400, s, s, 0);
    c.Fill(0, 400, s, 4, kWhite);
    sheet.Rect(0, 400, s, s, "river top");
    Waves(c, 0, 440, s, s, 5);
    sheet.Rect(0, 440, s, s, "river");
    for (int f = 0; f < 4; ++f) {
        const int x = 40 + f * 80;
        const int lean = (f - 1) * 8;
        c.Line(x + 40, 400 + 38, x + 40 + lean, 404, Rgb(120, 80, 40), 4);
        c.Polygon(std::array<Point, 4>{{{x + 40 + lean, 404}, {x + 64 + lean, 401}, {x + 64 + lean, 420}, {x + 42 + lean, 417}}},
                  Rgb(200, 200, 215), kInk, 1);
        sheet.Rect(x, 400, 80, 40, "axe f" + std::to_string(f));
    }
    for (int plank = 0; plank < 16; ++plank) {
        c.Fill(40 + plank * 20, 446, 19, 20, plank % 2 ? Rgb(170, 110, 60) : Rgb(150, 95, 50));
        c.Frame(40 + plank * 20, 446, 19, 20, kInk);
    }
    c.Fill(40, 442, 320, 4, Rgb(90, 60, 30));
    c.Fill(40, 466, 320, 2, kInk);
    sheet.Rect(40, 440, 320, 40, "bridge");
    return sheet.Finish("data/texture/MapChip_S.lag", "MapChip_S", true);
}

}  // namespace databuilder
