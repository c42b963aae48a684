// The characters, enemies and bosses of stage play, each sheet with the cells the game draws.
#include <array>
#include <string>
#include <utility>

#include "tools/databuilder/StageArt.h"

namespace databuilder {

using namespace stage;

namespace {

// Each look lists body, skin and hair in FigureLook's field order; the aggregate initialisation
// depends on that order, so reordering the struct's fields would swap colours on every figure.
constexpr FigureLook kNelet = {Rgb(240, 110, 150), Rgb(255, 222, 196), Rgb(120, 70, 40)};
constexpr FigureLook kSorvin = {Rgb(70, 110, 220), Rgb(250, 215, 185), Rgb(50, 40, 40)};
constexpr FigureLook kIstrel = {Rgb(110, 60, 160), Rgb(235, 225, 240), Rgb(210, 210, 230)};
constexpr FigureLook kTeskel = {Rgb(60, 150, 90), Rgb(240, 210, 170), Rgb(200, 120, 30)};
constexpr FigureLook kFennil = {Rgb(230, 230, 240), Rgb(250, 225, 205), Rgb(30, 30, 40)};

// A round boss or creature: body, eyes by mood, small arms by pose.
enum class Mood { Calm, Busy, Hurt, Beaten };

// The bottom edge stays near y + s - 2 unless bob is negative. With s = 80, top is y + 13 and
// height 65. Beaten adds 16 to top and takes 16 from height. A bob of 4 lowers top to 17 and
// shortens height to 61. A bob of -4 raises top to 9 but keeps height 65, so the whole blob lifts
// 4 pixels.
void Blob(Canvas& c, int x, int y, int s, std::uint32_t colour, Mood mood, Arms arms = Arms::Swing, int bob = 0) {
    const bool beaten = mood == Mood::Beaten;
    const std::uint32_t body = beaten ? Rgb(150, 150, 150) : colour;
    const int top = y + s / 6 + bob + (beaten ? s / 5 : 0);
    const int height = s - s / 6 - 2 - (beaten ? s / 5 : 0) - (bob > 0 ? bob : 0);
    // The limb thickness never drops below 3 pixels; at s = 80 it is 6.
    const int limb = std::max(3, s / 12);
    // Arms are drawn before the body ellipse, so the body covers their inner ends and only the
    // parts outside it show. Swing, Wave and any other pose fall to default and draw no arms.
    switch (arms) {
        case Arms::Up:
        case Arms::Hold:
            c.Line(x + s / 5, top + height / 2, x + s / 6, y + 4, body, limb);
            c.Line(x + s * 4 / 5, top + height / 2, x + s * 5 / 6, y + 4, body, limb);
            break;
        // Throw raises only the right-hand arm, from mid-body toward the upper right corner.
        case Arms::Throw: c.Line(x + s * 4 / 5, top + height / 2, x + s - 4, top + height / 4, body, limb); break;
        case Arms::Out:
            // Out is one line across the full width; the body hides its middle, which leaves two
            // stubs.
            c.Line(x + 4, top + height / 2, x + s - 4, top + height / 2, body, limb);
            break;
        default: break;
    }
    // Outlined body first, then a lighter patch over its lower half. With no outline argument, the
    // patch gets no rim.
    c.Ellipse(x + s / 10, top, s * 4 / 5, height, body, kInk, 2);
    c.Ellipse(x + s / 4, top + height / 2, s / 2, height * 2 / 5, Lighten(body));
    // The eyes sit a quarter of the way down the body. The eye size is at least 3 pixels; at s =
    // 80 it is 8.
    const int ey = top + height / 4, es = std::max(3, s / 9);
    for (int side = 0; side < 2; ++side) {
        // The eye centres are at s/3 and 3s/5, shifted left by half an eye. At s = 80 the eyes
        // start at x + 22 and x + 44.
        const int ex = x + (side ? s * 3 / 5 : s / 3) - es / 2;
        // Hurt and Beaten both draw crossed lines in place of eyes. Beaten also greys the body, so
        // the two moods still differ.
        if (mood == Mood::Hurt || beaten) {
            c.Line(ex, ey, ex + es, ey + es, kInk, 2);
            c.Line(ex, ey + es, ex + es, ey, kInk, 2);
        } else {
            c.Ellipse(ex - 1, ey - 1, es + 2, es + 4, kWhite, kInk, 1);
            // The pupil sits 1 pixel in from the left of the eye, or half an eye further right
            // when Busy, so busy eyes look aside.
            c.Ellipse(ex + (mood == Mood::Busy ? es / 2 : 1), ey + 1, es / 2 + 1, es / 2 + 2, kInk);
        }
    }
    if (mood == Mood::Busy) c.Ellipse(x + s * 2 / 5, ey + es * 2, s / 5, s / 8, kInk);
    else c.Fill(x + s * 2 / 5, ey + es * 2 + 2, s / 5, 2, kInk);
}

// Cells are 60 × 80. The right-facing rows come first: walk at 0, ledge at 240, goal on the left
// half of 400. The left-facing rows follow at 80, 320 and the right half of 400. Fall sits at 160,
// and dead fills the free cell after the left ledge.
SheetArt Nelet() {
    SheetPainter sheet(512, 512);
    Canvas& c = sheet.Paint();
    constexpr int w = 60, h = 80;
    for (int facing = 0; facing < 2; ++facing) {
        const int dir = facing ? -1 : 1;
        const std::string side = facing ? "L" : "R";
        for (int step = 0; step < 3; ++step) {
            // The pose is initialised in field order: facing, step, arms. Everything after that
            // keeps its default, so the figure is not dead or hurt and has a plain face.
            PaintFigure(c, step * w, facing * h, w, h, kNelet, {dir, step, Arms::Swing});
            sheet.Rect(step * w, facing * h, w, h, "walk " + side + std::to_string(step));
        }
        // Only two ledge cells per facing are drawn. The third column of row 320 is therefore
        // free, and the dead cell below uses it.
        for (int col = 0; col < 2; ++col) {
            PaintFigure(c, col * w, 240 + facing * h, w, h, kNelet, {dir, col, Arms::Out});
            sheet.Rect(col * w, 240 + facing * h, w, h, "ledge " + side + std::to_string(col));
        }
        for (int col = 0; col < 3; ++col) {
            // The two facings share one goal row: right-facing at x 0–180, left-facing at x
            // 180–360.
            PaintFigure(c, 180 * facing + col * w, 400, w, h, kNelet, {dir, col, Arms::Wave, false, false, Face::Happy});
            sheet.Rect(180 * facing + col * w, 400, w, h, "goal " + side + std::to_string(col));
        }
    }
    for (int col = 0; col < 3; ++col) {
        // Every fall cell faces right. The first one carries the extra "caught" label, so one
        // picture serves both uses.
        PaintFigure(c, col * w, 160, w, h, kNelet, {1, col, Arms::Up});
        sheet.Rect(col * w, 160, w, h, col == 0 ? "fall 0 / caught" : "fall " + std::to_string(col));
    }
    // Facing is -1 and the fourth field is true, so this pose is dead with arms out.
    PaintFigure(c, 120, 320, w, h, kNelet, {-1, 0, Arms::Out, true});
    sheet.Rect(120, 320, w, h, "dead");
    return sheet.Finish("data/texture/nelet.lag", "nelet", true);
}

// Sorvin in an 80 x 80 cell, drawn narrower than the cell as a standing figure.
void SorvinCell(Canvas& c, int x, int y, const Pose& pose) { PaintFigure(c, x + 12, y + 2, 56, 78, kSorvin, pose); }

// Cells are 80 × 80, and SorvinCell fits a 56 × 78 figure inside each. Every Rect still records
// the full 80-pixel cell, so the drawn figure lies inside the rectangle the game reads.
SheetArt Sorvin() {
    SheetPainter sheet(512, 1024);
    Canvas& c = sheet.Paint();
    constexpr int s = 80;
    // Row 0: waiting at the goal, then the three greeting pictures; the small rising mark.
    SorvinCell(c, 0, 0, {-1, 0, Arms::Out});
    // f runs from 1 to 3 and the step is f - 1, so the three greeting pictures cycle the legs
    // through steps 0, 1 and 2.
    for (int f = 1; f < 4; ++f) SorvinCell(c, f * s, 0, {-1, f - 1, Arms::Wave, false, false, Face::Happy});
    for (int f = 0; f < 4; ++f) sheet.Rect(f * s, 0, s, s, f == 0 ? "goal wait" : "goal " + std::to_string(f));
    // Two small circles over a downward triangle make the mark. It sits in the top-left 20 × 20
    // corner of the fifth cell and is recorded as its own rectangle.
    c.Ellipse(321, 2, 10, 10, Rgb(240, 80, 120));
    c.Ellipse(329, 2, 10, 10, Rgb(240, 80, 120));
    c.Polygon(std::array<Point, 3>{{{321, 8}, {339, 8}, {330, 19}}}, Rgb(240, 80, 120));
    sheet.Rect(320, 0, 20, 20, "mark");

    // Rows 80 (facing left, direction 4) and 160 (facing right, direction 6): walking cells
    // 0-2, standing at 240 (direction 8 above, 5 below), the met pictures at 320 and 400.
    for (int row = 0; row < 2; ++row) {
        // Row 0 is y 80, facing left. Row 1 is y 160, facing right.
        const int y = 80 + row * s, dir = row ? 1 : -1;
        const std::string side = row ? "R" : "L";
        for (int step = 0; step < 3; ++step) {
            SorvinCell(c, step * s, y, {dir, step, Arms::Swing});
            sheet.Rect(step * s, y, s, s, "walk " + side + std::to_string(step));
        }
        // The two standing cells also differ in arms: Hold on the left-facing row, Out on the
        // right-facing one.
        SorvinCell(c, 240, y, {dir, 0, row ? Arms::Out : Arms::Hold});
        sheet.Rect(240, y, s, s, row ? "stand 5" : "stand 8");
        // The met pictures use steps 1 and 2 and fill x 320 and 400 on the same row.
        for (int f = 1; f < 3; ++f) {
            SorvinCell(c, 240 + f * s, y, {dir, f, Arms::Hold, false, false, Face::Happy});
            sheet.Rect(240 + f * s, y, s, s, "met " + side + std::to_string(f));
        }
        // Rows 320 and 400: walking Sorvin after the meeting.
        for (int f = 0; f < 3; ++f) {
            // Adding 240 moves these cells to y 320 (left-facing) and y 400 (right-facing), below
            // each row's walking cells.
            SorvinCell(c, f * s, y + 240, {dir, f, Arms::Swing, false, false, Face::Happy});
            sheet.Rect(f * s, y + 240, s, s, "met walk " + side + std::to_string(f));
        }
    }
    // Both fall cells face right, with steps 1 and 2. The dying cells alternate: f = 0 faces right
    // with step 0, and f = 1 faces left with step 1.
    for (int f = 0; f < 2; ++f) {
        SorvinCell(c, f * s, 240, {1, f + 1, Arms::Up, false, false, Face::Surprised});
        sheet.Rect(f * s, 240, s, s, "fall " + std::to_string(f));
        // The fourth field of the pose is true, so both dying cells use the dead pose.
        SorvinCell(c, f * s, 480, {f ? -1 : 1, f, Arms::Out, true});
        sheet.Rect(f * s, 480, s, s, "dying " + std::to_string(f));
    }
    return sheet.Finish("data/texture/sorvin.lag", "sorvin", true);
}

// A 128 × 128 sheet holding four 40-pixel cells in a 2 × 2 block; kind 20 is top-right and kind 22
// top-left.
SheetArt Kedama() {
    SheetPainter sheet(128, 128);
    Canvas& c = sheet.Paint();
    // Kinds 20-23 by cell; the eye marks the front, so the turning shows.
    const struct {
        int x, y, kind;
        std::uint32_t colour;
    } cells[] = {{40, 0, 20, Rgb(160, 100, 50)}, {40, 40, 21, Rgb(140, 140, 150)}, {0, 0, 22, Rgb(80, 170, 80)},
                 {0, 40, 23, Rgb(150, 80, 180)}};
    for (const auto& e : cells) {
        // Eight rays run from the cell centre (20, 20) to points near the cell edge. They are
        // drawn before the 30-pixel body circle, which covers their inner parts and leaves only
        // the spikes outside.
        for (int k = 0; k < 8; ++k) {
            static constexpr std::array<std::array<int, 2>, 8> kRay = {
                {{20, 2}, {33, 7}, {37, 20}, {33, 33}, {20, 37}, {7, 33}, {2, 20}, {7, 7}}};
            c.Line(e.x + 20, e.y + 20, e.x + kRay[std::size_t(k)][0], e.y + kRay[std::size_t(k)][1], Darken(e.colour), 3);
        }
        c.Ellipse(e.x + 5, e.y + 5, 30, 30, e.colour, kInk, 2);
        // The eye sits right of centre at x + 20 to x + 30 in every cell, with its pupil toward
        // the right.
        c.Ellipse(e.x + 20, e.y + 11, 10, 12, kWhite, kInk, 1);
        c.Ellipse(e.x + 24, e.y + 14, 4, 6, kInk);
        sheet.Rect(e.x, e.y, 40, 40, "kind " + std::to_string(e.kind));
    }
    return sheet.Finish("data/texture/kedama.lag", "kedama", false);
}

// A 256 × 128 sheet of 50-pixel cells, with the second picture of each direction placed to the
// left of the first.
SheetArt Yousei() {
    SheetPainter sheet(256, 128);
    Canvas& c = sheet.Paint();
    // Direction 6, 8, 4, 2: the first picture (wings up) then the second (wings down).
    const struct {
        int direction, first, second, y;
    } cells[] = {{6, 50, 0, 0}, {8, 50, 0, 50}, {4, 150, 100, 0}, {2, 150, 100, 50}};
    for (const auto& d : cells) {
        for (int picture = 0; picture < 2; ++picture) {
            const int x = picture ? d.second : d.first, y = d.y;
            // The wings sit at y + 4 in the first picture and y + 22 in the second. Alternating
            // the two gives the flap.
            const int wing = picture ? 22 : 4;
            c.Ellipse(x + 4, y + wing, 18, 22, Rgb(200, 240, 255, 200), kInk, 1);
            c.Ellipse(x + 28, y + wing, 18, 22, Rgb(200, 240, 255, 200), kInk, 1);
            c.Ellipse(x + 15, y + 12, 20, 26, Rgb(255, 170, 210), kInk, 2);
            // The nose points where the fairy flies.
            const int cx = x + 25, cy = y + 25;
            // This is the keypad mapping: 6 is +12 in x, 4 is −12 in x, 2 is +12 in y, 8 is −12 in
            // y. The nose line and its yellow tip end 12 pixels from the centre that way.
            const int dx = d.direction == 6 ? 12 : d.direction == 4 ? -12 : 0;
            const int dy = d.direction == 2 ? 12 : d.direction == 8 ? -12 : 0;
            c.Line(cx, cy, cx + dx, cy + dy, kInk, 3);
            c.Ellipse(cx + dx - 3, cy + dy - 3, 6, 6, Rgb(255, 240, 80), kInk, 1);
            sheet.Rect(x, y, 50, 50, "dir " + std::to_string(d.direction) + (picture ? " b" : " a"));
        }
    }
    return sheet.Finish("data/texture/yousei.lag", "yousei", false);
}

SheetArt Kovvi() {
    SheetPainter sheet(512, 128);
    Canvas& c = sheet.Paint();
    constexpr std::uint32_t kBody = Rgb(120, 190, 235);
    // Each Blob fills an 80-pixel cell at its own x. The labelled rectangles below reuse the same
    // x values.
    Blob(c, 0, 0, 80, kBody, Mood::Calm);
    Blob(c, 80, 0, 80, kBody, Mood::Busy, Arms::Hold);
    // The ice block is drawn after the Blob so it sits over the raised Hold arms, at x 106–134
    // across the top 18 rows.
    c.Fill(80 + 26, 0, 28, 18, Rgb(190, 235, 250));
    c.Frame(80 + 26, 0, 28, 18, kInk);
    Blob(c, 160, 0, 80, kBody, Mood::Busy, Arms::Throw);
    Blob(c, 240, 0, 80, kBody, Mood::Hurt, Arms::Out);
    for (const auto& [x, label] : {std::pair{0, "Kovvi"}, {80, "hold ice"}, {160, "throw"}, {240, "hurt"}})
        sheet.Rect(x, 0, 80, 80, label);
    return sheet.Finish("data/texture/kovvi.lag", "kovvi", false);
}

// The figures are 40 × 80, and each recorded rectangle is exactly the figure's box, not an
// 80-pixel cell.
SheetArt Istrel() {
    SheetPainter sheet(512, 128);
    Canvas& c = sheet.Paint();
    PaintFigure(c, 20, 0, 40, 80, kIstrel, {-1, 0, Arms::Swing});
    PaintFigure(c, 180, 0, 40, 80, kIstrel, {-1, 0, Arms::Up});
    PaintFigure(c, 260, 0, 40, 80, kIstrel, {-1, 0, Arms::Out, true});
    sheet.Rect(20, 0, 40, 80, "Istrel");
    sheet.Rect(180, 0, 40, 80, "cast");
    sheet.Rect(260, 0, 40, 80, "KO");
    // Knives: blade toward the direction of flight, handle behind.
    const auto knife = [&](int x, int y, int w, int h, int direction) {
        constexpr std::uint32_t kBlade = Rgb(215, 220, 235), kHandle = Rgb(120, 60, 40);
        if (direction == 6 || direction == 4) {
            const int tip = direction == 6 ? x + w - 1 : x, base = direction == 6 ? x + 14 : x + w - 15;
            const int hx = direction == 6 ? x : x + w - 12;
            c.Fill(hx, y + h / 2 - 4, 12, 8, kHandle);
            c.Polygon(std::array<Point, 3>{{{base, y + 6}, {tip, y + h / 2}, {base, y + h - 6}}}, kBlade, kInk, 1);
        } else {
            const int tip = direction == 2 ? y + h - 1 : y, base = direction == 2 ? y + 14 : y + h - 15;
            const int hy = direction == 2 ? y : y + h - 12;
            c.Fill(x + w / 2 - 4, hy, 8, 12, kHandle);
            c.Polygon(std::array<Point, 3>{{{x + 6, base}, {x + w / 2, tip}, {x + w - 6, base}}}, kBlade, kInk, 1);
        }
        sheet.Rect(x, y, w, h, "knife " + std::to_string(direction));
    };
    // Horizontal knives are 40 × 32 and vertical ones are 32 × 40. Along row 80 they sit side by
    // side: 4 at 0, 8 at 40, 6 at 80 and 2 at 120.
    knife(80, 80, 40, 32, 6);
    knife(0, 80, 40, 32, 4);
    knife(40, 80, 32, 40, 8);
    knife(120, 80, 32, 40, 2);
    return sheet.Finish("data/texture/istrel.lag", "istrel", false);
}

// A full-screen translucent tint, darker toward the edges.
SheetArt Tint(const std::string& name, std::uint32_t centre, std::uint32_t edge) {
    // Two flat tones rather than a gradient. The centre ellipse, centred on the sheet, overhangs
    // it by 80 pixels left and right and 60 top and bottom, so it reaches the middle of every
    // edge. The edge colour stays visible only toward the four corners.
    SheetPainter sheet(640, 480);
    Canvas& c = sheet.Paint();
    c.Fill(0, 0, 640, 480, edge);
    c.Ellipse(-80, -60, 800, 600, centre);
    sheet.Rect(0, 0, 640, 480, "tint");
    return sheet.Finish("data/texture/" + name + ".lag", name, true);
}

// The magic circle, drawn with additive blending: bright lines on nothing.
SheetArt Jin() {
    SheetPainter sheet(512, 512);
    Canvas& c = sheet.Paint();
    constexpr std::uint32_t kLine = Rgb(120, 220, 255), kGlow = Rgb(60, 110, 180);
    c.Ellipse(8, 8, 496, 496, 0, kGlow, 10);
    c.Ellipse(16, 16, 480, 480, 0, kLine, 4);
    c.Ellipse(70, 70, 372, 372, 0, kLine, 4);
    c.Ellipse(176, 176, 160, 160, 0, kLine, 3);
    // Two triangles make the star; small marks between the rings show the turning.
    const std::array<Point, 3> up = {{{256, 74}, {414, 347}, {98, 347}}};
    const std::array<Point, 3> down = {{{256, 438}, {98, 165}, {414, 165}}};
    c.Polygon(up, 0, kLine, 3);
    c.Polygon(down, 0, kLine, 3);
    // The eight marks lie 216 pixels from the centre (256, 256), at 45-degree steps starting
    // straight up. For example, 256 − 40 = 216, and 409 − 256 ≈ 216 × 0.707.
    static constexpr std::array<std::array<int, 2>, 8> kMarks = {
        {{256, 40}, {409, 103}, {472, 256}, {409, 409}, {256, 472}, {103, 409}, {40, 256}, {103, 103}}};
    for (std::size_t i = 0; i < kMarks.size(); ++i) {
        // Only the top mark is larger and yellow; the other seven are 12 pixels in the line
        // colour.
        const int size = i == 0 ? 22 : 12;
        c.Ellipse(kMarks[i][0] - size / 2, kMarks[i][1] - size / 2, size, size, i == 0 ? Rgb(255, 240, 140) : kLine);
    }
    sheet.Rect(0, 0, 512, 512, "circle");
    return sheet.Finish("data/texture/jin.lag", "jin", true);
}

SheetArt Yarrset() {
    SheetPainter sheet(512, 128);
    Canvas& c = sheet.Paint();
    constexpr std::uint32_t kBody = Rgb(200, 90, 200);
    Blob(c, 0, 0, 80, kBody, Mood::Busy, Arms::Out);
    Blob(c, 80, 0, 80, kBody, Mood::Calm);
    Blob(c, 160, 0, 80, kBody, Mood::Busy, Arms::Up);
    // fall 0 uses a bob of −4, which lifts the whole blob. fall 1 uses a bob of 4, which lowers
    // its top but keeps its bottom edge.
    Blob(c, 240, 0, 80, kBody, Mood::Hurt, Arms::Up, -4);
    Blob(c, 320, 0, 80, kBody, Mood::Hurt, Arms::Out, 4);
    // Beaten leaves arms at the default Swing, so Blob draws no arms here.
    Blob(c, 400, 0, 80, kBody, Mood::Beaten);
    for (const auto& [x, label] :
         {std::pair{0, "charge"}, {80, "stand"}, {160, "blocks on"}, {240, "fall 0"}, {320, "fall 1"}, {400, "beaten"}})
        sheet.Rect(x, 0, 80, 80, label);
    return sheet.Finish("data/texture/yarrset.lag", "yarrset", false);
}

SheetArt Nuroset() {
    SheetPainter sheet(256, 128);
    Canvas& c = sheet.Paint();
    // Both blobs share one colour. They sit at x 0 and x 160.
    Blob(c, 0, 0, 80, Rgb(170, 120, 70), Mood::Busy, Arms::Out);
    Blob(c, 160, 0, 80, Rgb(170, 120, 70), Mood::Beaten);
    sheet.Rect(0, 0, 80, 80, "Brisqa");
    sheet.Rect(160, 0, 80, 80, "beaten");
    return sheet.Finish("data/texture/nuroset.lag", "nuroset", false);
}

SheetArt Skivset() {
    SheetPainter sheet(1024, 256);
    Canvas& c = sheet.Paint();
    // Row 0 at y 0 faces right and row 1 at y 80 faces left. Each 60-pixel figure is offset 10
    // pixels into its 80-pixel cell.
    for (int row = 0; row < 2; ++row) {
        const int dir = row ? -1 : 1, y = row * 80;
        const std::string side = row ? "L" : "R";
        PaintFigure(c, 10, y, 60, 80, kTeskel, {dir, 0, Arms::Swing});
        sheet.Rect(0, y, 80, 80, "stand " + side);
        for (int f = 0; f < 5; ++f) {
            const int x = 80 + f * 80;
            // Across run frames 1–5 the steps go 1, 2, 1, 2, 0. The first two frames swing their
            // arms and the last three hold them out.
            PaintFigure(c, x + 10, y, 60, 80, kTeskel, {dir, f == 4 ? 0 : 1 + f % 2, f < 2 ? Arms::Swing : Arms::Out});
            sheet.Rect(x, y, 80, 80, "run " + side + std::to_string(f + 1));
        }
        PaintFigure(c, 490, y, 60, 80, kTeskel, {dir, 0, Arms::Out, true});
        sheet.Rect(480, y, 80, 80, "KO " + side);
    }
    return sheet.Finish("data/texture/skivset.lag", "skivset", false);
}

SheetArt Gorvyset() {
    SheetPainter sheet(1024, 128);
    Canvas& c = sheet.Paint();
    constexpr std::uint32_t kBody = Rgb(90, 90, 110);
    for (int f = 0; f < 4; ++f) {
        // Four different pictures: the arms and the bob change frame by frame.
        constexpr std::array<Arms, 4> kArms = {Arms::Out, Arms::Out, Arms::Swing, Arms::Up};
        // Across frames 0–3 the bob values are 0, 4, 2 and 4. Odd frames are Busy and even frames
        // Calm.
        Blob(c, f * 80, 0, 80, kBody, f % 2 ? Mood::Busy : Mood::Calm, kArms[std::size_t(f)], f == 2 ? 2 : (f % 2) * 4);
        sheet.Rect(f * 80, 0, 80, 80, "Gorvy " + std::to_string(f));
    }
    // The beaten cell is at x 640, past the four animation cells.
    Blob(c, 640, 0, 80, kBody, Mood::Beaten);
    sheet.Rect(640, 0, 80, 80, "beaten");
    return sheet.Finish("data/texture/gorvyset.lag", "gorvyset", false);
}

SheetArt Fennilset() {
    SheetPainter sheet(512, 256);
    Canvas& c = sheet.Paint();
    for (int row = 0; row < 2; ++row) {
        // The left-facing row is at y 0 and the right-facing row at y 160, which leaves row 80
        // free for the orb and charms.
        const int y = row * 160, dir = row ? 1 : -1;
        const std::string side = row ? "R" : "L";
        PaintFigure(c, 10, y, 60, 80, kFennil, {dir, 0, Arms::Swing});
        sheet.Rect(0, y, 80, 80, "Fennil " + side);
        PaintFigure(c, 250, y, 60, 80, kFennil, {dir, 1, Arms::Hold});
        sheet.Rect(240, y, 80, 80, "throw " + side + "0");
        PaintFigure(c, 330, y, 60, 80, kFennil, {dir, 2, Arms::Throw});
        sheet.Rect(320, y, 80, 80, "throw " + side + "1");
        // The fifth field of the pose is true, so this is the hurt pose rather than the dead one.
        PaintFigure(c, 410, y, 60, 80, kFennil, {dir, 0, Arms::Out, false, true});
        sheet.Rect(400, y, 80, 80, "hurt " + side);
    }
    // The orb turns as it rolls: its marks are off centre.
    c.Ellipse(4, 84, 72, 72, Rgb(120, 40, 160), kInk, 3);
    // The two light marks sit off the orb's centre. A turning cell then shows a change where a
    // symmetric one would not.
    c.Ellipse(20, 96, 22, 22, Rgb(240, 200, 255));
    c.Ellipse(46, 124, 12, 12, Rgb(240, 200, 255));
    sheet.Rect(0, 80, 80, 80, "orb");
    // k = 0 is the yellow charm, labelled "charm refl", at x 80. k = 1 is the white one at x 120.
    // Each gets the same red bar and stem over a body running from y 82 to y 118.
    for (int k = 0; k < 2; ++k) {
        const int x = 80 + k * 40;
        c.Fill(x + 10, 82, 20, 36, k ? Rgb(245, 245, 235) : Rgb(250, 210, 80));
        c.Frame(x + 10, 82, 20, 36, kInk, 2);
        c.Fill(x + 14, 88, 12, 3, Rgb(200, 30, 30));
        c.Fill(x + 18, 92, 4, 20, Rgb(200, 30, 30));
        sheet.Rect(x, 80, 40, 40, k ? "charm" : "charm refl");
    }
    return sheet.Finish("data/texture/fennilset.lag", "fennilset", false);
}

}  // namespace

// The sheets are built one after another, and each one has its own SheetPainter, so none depends
// on another. The order of the push_back calls is the order of the returned vector, and it
// includes the two chip sheets and two Tint sheets.
std::vector<SheetArt> StageSheetArt() {
    std::vector<SheetArt> sheets;
    sheets.push_back(Nelet());
    sheets.push_back(MapChipLArt());
    sheets.push_back(MapChipSArt());
    sheets.push_back(Sorvin());
    sheets.push_back(Kedama());
    sheets.push_back(Yousei());
    sheets.push_back(Kovvi());
    sheets.push_back(Istrel());
    sheets.push_back(Tint("istreleffect", Rgb(150, 160, 230, 110), Rgb(60, 60, 140, 190)));
    sheets.push_back(Jin());
    sheets.push_back(Yarrset());
    sheets.push_back(Tint("yarr_effect", Rgb(230, 120, 140, 110), Rgb(140, 30, 60, 190)));
    sheets.push_back(Nuroset());
    sheets.push_back(Skivset());
    sheets.push_back(Gorvyset());
    sheets.push_back(Fennilset());
    return sheets;
}

}  // namespace databuilder
