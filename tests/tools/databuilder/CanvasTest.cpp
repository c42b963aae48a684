/*
 * Tests Canvas, an ARGB surface whose Picture().argb holds Width() times Height() pixels row by
 * row, with 0 as transparent. Rows and At read that vector directly, so expectations compare exact
 * pixels. InkOf reduces a canvas to the bounding box of its non-zero pixels for the label cases.
 * The cases cover clipped fills, frames and points, line thickness, inscribed ellipses, even-odd
 * polygons, vertical gradients, pasting, label fitting and distinct glyphs.
 */
#include "tools/databuilder/Canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace databuilder {
namespace {

// Opaque red, with alpha in the top byte.
constexpr std::uint32_t kRed = 0xFFFF0000u;

// The canvas as rows of '#' (painted) and '.' (transparent), for exact comparisons.
std::vector<std::string> Rows(const Canvas& c) {
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        // Any non-zero value counts as painted, even one whose alpha byte is zero; the index is y
        // * Width + x, computed in size_t.
        for (int x = 0; x < c.Width(); ++x) row += c.Picture().argb[std::size_t(y) * std::size_t(c.Width()) + std::size_t(x)] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::uint32_t At(const Canvas& c, int x, int y) { return c.Picture().argb[std::size_t(y) * std::size_t(c.Width()) + std::size_t(x)]; }

TEST(Canvas, StartsTransparentAndClipsFillsAndFramesToItsEdges) {
    Canvas c(5, 4);
    EXPECT_EQ(Rows(c), (std::vector<std::string>{".....", ".....", ".....", "....."}));
    // The fill spans x -2..1 and y -1..0, so clipping leaves only (0,0) and (1,0).
    c.Fill(-2, -1, 4, 2, kRed);
    // Starting at the last pixel, a 10 by 10 fill keeps only (4,3).
    c.Fill(4, 3, 10, 10, kRed);
    // Points just outside either side edge are dropped without touching the row.
    c.Set(-1, 0, kRed);
    c.Set(5, 0, kRed);
    EXPECT_EQ(Rows(c), (std::vector<std::string>{"##...", ".....", ".....", "....#"}));

    Canvas f(6, 5);
    // A frame 2 pixels thick on a 6 by 5 box leaves a 2 by 1 hole at x 2..3, y 2.
    f.Frame(0, 0, 6, 5, kRed, 2);
    EXPECT_EQ(Rows(f), (std::vector<std::string>{"######", "######", "##..##", "######", "######"}));
    Canvas g(4, 4);
    // The frame spans x -1..2 and y 1..10: its left side is off the canvas, its top covers row 1
    // from x 0 to 2, its right side runs down x 2, and its bottom falls below the canvas.
    g.Frame(-1, 1, 4, 10, kRed);
    EXPECT_EQ(Rows(g), (std::vector<std::string>{"....", "###.", "..#.", "..#."}));
}

TEST(Canvas, LinesReachBothEndsAtTheirThickness) {
    Canvas c(6, 6);
    // Both end points are painted, giving six pixels for a 5-step diagonal.
    c.Line(0, 0, 5, 5, kRed);
    EXPECT_EQ(Rows(c), (std::vector<std::string>{"#.....", ".#....", "..#...", "...#..", "....#.", ".....#"}));
    Canvas t(6, 4);
    // An even thickness puts its extra pixel below (or right of) the line.
    t.Line(5, 1, 0, 1, kRed, 2);
    EXPECT_EQ(Rows(t), (std::vector<std::string>{"......", "######", "######", "......"}));
}

TEST(Canvas, EllipseIsInscribedSymmetricAndRingsLeaveTheInsideAlone) {
    Canvas c(10, 6);
    // The corners of the 10 by 6 box stay clear; the middle rows reach both edges.
    c.Ellipse(0, 0, 10, 6, kRed);
    EXPECT_EQ(Rows(c), (std::vector<std::string>{"..######..", ".########.", "##########", "##########",
                                                  ".########.", "..######.."}));
    Canvas ring(9, 9);
    // Fill 0 with a red ring 2 wide: the centre stays transparent, the top middle is ring, and the
    // box corner lies outside.
    ring.Ellipse(0, 0, 9, 9, 0, kRed, 2);
    EXPECT_EQ(At(ring, 4, 4), 0u);
    EXPECT_EQ(At(ring, 4, 0), kRed);
    EXPECT_EQ(At(ring, 0, 0), 0u);
}

TEST(Canvas, PolygonsFillPixelCentresByTheEvenOddRule) {
    Canvas square(6, 6);
    // A pixel is filled when its centre lies inside. Columns 1..4 qualify (centres 1.5 to 4.5),
    // and rows 1..3 do, while row 4's centre at 4.5 is past the edge at 4.
    square.Polygon(std::array<Point, 4>{{{1, 1}, {5, 1}, {5, 4}, {1, 4}}}, kRed);
    EXPECT_EQ(Rows(square), (std::vector<std::string>{"......", ".####.", ".####.", ".####.", "......", "......"}));
    // A five-pointed star drawn in one stroke leaves its centre empty under even-odd.
    Canvas star(21, 21);
    // The centre lies inside two windings of the stroke, an even count, so it stays empty; (10,3)
    // in the top point lies inside one.
    star.Polygon(std::array<Point, 5>{{{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}}}, kRed);
    EXPECT_EQ(At(star, 10, 10), 0u);
    EXPECT_EQ(At(star, 10, 3), kRed);
    // The hypotenuse x + y = 20 lies far beyond a 4 by 4 canvas, so every pixel is inside the
    // triangle.
    const std::array<Point, 3> clipped = {{{-10, -10}, {30, -10}, {-10, 30}}};
    Canvas edge(4, 4);
    // The polygon's edges lie off the canvas, so the checked pixels take the first colour, not the
    // second.
    edge.Polygon(clipped, kRed, 0xFF00FF00u);
    EXPECT_EQ(At(edge, 0, 0), kRed);
    EXPECT_EQ(At(edge, 3, 3), kRed);
}

TEST(Canvas, GradientRunsFromTopToBottomColourExactly) {
    Canvas c(2, 5);
    // Row 2 is halfway between rows 0 and 4. Each channel of 0xC0804020 is the rounded midpoint:
    // alpha (255+128)/2 = 191.5 becomes 0xC0, red 127.5 becomes 0x80, green 0x40, blue 0x20.
    c.Gradient(0, 0, 2, 5, 0xFF000000u, 0x80FF8040u);
    EXPECT_EQ(At(c, 1, 0), 0xFF000000u);
    EXPECT_EQ(At(c, 0, 4), 0x80FF8040u);
    EXPECT_EQ(At(c, 0, 2), 0xC0804020u);
}

TEST(Canvas, PasteCopiesPixelsAndClips) {
    Canvas from(3, 2);
    from.Fill(0, 0, 3, 2, kRed);
    from.Set(1, 1, 0);
    Canvas to(4, 3);
    to.Fill(0, 0, 4, 3, 0xFF0000FFu);
    // Source x 0..2 lands on x 2..4, and x 4 is clipped. The transparent source pixel replaces
    // blue at (3,2) rather than blending with it, and (1,1) lies outside the paste.
    to.Paste(from, 2, 1);
    EXPECT_EQ(At(to, 2, 1), kRed);
    EXPECT_EQ(At(to, 3, 2), 0u);
    EXPECT_EQ(At(to, 1, 1), 0xFF0000FFu);
}

// Where a label painted anything: the bounding box of its pixels.
struct Ink {
    // Inverted bounds, so the first inked pixel sets all four; right stays -1 when nothing was
    // drawn.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink InkOf(const Canvas& c) {
    Ink ink;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (At(c, x, y)) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(Canvas, LabelsStayInsideTheirBoxEvenWhenTooLarge) {
    Canvas c(60, 40);
    // The label box spans x 10..39 and y 12..21, and size 20 does not fit its 10 rows, yet no ink
    // may leave the box.
    c.Label(10, 12, 30, 10, "WIDE TEXT\nTWO LINES", kRed, 20);
    const Ink ink = InkOf(c);
    ASSERT_GE(ink.right, 0) << "nothing drawn";
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 12);
    EXPECT_LE(ink.right, 39);
    EXPECT_LE(ink.bottom, 21);

    Canvas fit(100, 30);
    // With no size given, two lines are scaled to fill the box, spanning at least 20 of its 30
    // rows.
    fit.Label(0, 0, 100, 30, "A\nB", kRed);
    const Ink two = InkOf(fit);
    EXPECT_GE(two.top, 0);
    EXPECT_LE(two.bottom, 29);
    EXPECT_GE(two.bottom - two.top, 20) << "two lines should fill most of the height";
}

// Digits at the sizes the sheets use must be tall, inked and all different.
TEST(Canvas, DigitsReadAtEverySheetSize) {
    // Each digit must be at least 3/5 of the box height tall, for example 26 * 3 / 5 = 15 rows in
    // integer division.
    const std::array<std::array<int, 2>, 5> sizes = {{{15, 26}, {17, 25}, {25, 35}, {38, 53}, {54, 65}}};
    for (const auto& [w, h] : sizes) {
        std::set<kit::PixelVector> seen;
        for (char d = '0'; d <= '9'; ++d) {
            Canvas c(w, h);
            c.Label(0, 0, w, h, std::string(1, d), kRed);
            const Ink ink = InkOf(c);
            ASSERT_GE(ink.right, 0) << d << " at " << w << "x" << h;
            EXPECT_GE(ink.bottom - ink.top + 1, h * 3 / 5) << d << " at " << w << "x" << h;
            // Whole pixel vectors go into the set, so two identical renderings count once; 10
            // entries means all digits differ.
            seen.insert(c.Picture().argb);
        }
        EXPECT_EQ(seen.size(), 10u) << "two digits look alike at " << w << "x" << h;
    }
}

// Text with tails (the editor's help text): g, j, p, q and y reach below the line that "a"
// and "x" sit on, and so do their tails alone.
TEST(Canvas, TailedLettersHangBelowTheLine) {
    // Draws the text at size 14 with or without tails and returns the lowest inked row.
    const auto bottom = [](const char* text, bool tails) {
        Canvas c(20, 30);
        c.Label(0, 0, 20, 30, text, kRed, 14, tails);
        return InkOf(c).bottom;
    };
    // "x" has no descender, so its bottom marks the line that letters sit on.
    const int line = bottom("x", true);
    EXPECT_EQ(bottom("a", true), line);
    for (const char* letter : {"g", "j", "p", "q", "y"}) {
        EXPECT_GE(bottom(letter, true), line + 3) << letter;
        EXPECT_EQ(bottom(letter, false), line) << letter << " keeps the plain face without tails";
    }
}

TEST(Canvas, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<kit::PixelVector> seen;
    // From 0x21 to 0x7E, every printable ASCII character except space; insert(...).second is false
    // when a glyph repeats an earlier one.
    for (char ch = 0x21; ch < 0x7F; ++ch) {
        Canvas c(10, 14);
        c.Label(0, 0, 10, 14, std::string(1, ch), kRed, 14);
        EXPECT_GE(InkOf(c).right, 0) << ch;
        EXPECT_TRUE(seen.insert(c.Picture().argb).second) << "glyph of '" << ch << "' repeats another";
    }
}

}  // namespace
}  // namespace databuilder
