/*
 * These helpers paint the pieces of sheet art onto a Canvas. ScenePainter::Mark records each
 * labelled rectangle as it is drawn. Finish then takes the picture and the rectangles together and
 * clears any strip where two pieces overlap. The free functions build their shapes from Canvas
 * fills, lines, ellipses and polygons. Wash instead blends a colour over the existing pixels
 * through Over, and Plate builds a button from two washes, a rim and rimmed text.
 */
#include "tools/databuilder/SceneArt.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace databuilder::scene {

// Returns the overlap of two rectangles, so a {0,0,10,10} and b {8,0,10,10} give {8,0,2,10}. Edges
// that only touch share nothing, because x0 equals x1 there.
std::optional<Box> SharedStrip(const SheetRect& a, const SheetRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x0 >= x1 || y0 >= y1) return std::nullopt;
    auto inside = [](const SheetRect& in, const SheetRect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
    };
    if (inside(a, b) || inside(b, a)) return std::nullopt;
    if (a.w == b.w && a.h == b.h && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1) return std::nullopt;
    return Box{x0, y0, x1 - x0, y1 - y0};
}

// Returning the box lets a caller draw and mark in one expression.
Box ScenePainter::Mark(Box box, std::string label) {
    rects_.push_back({box.x, box.y, box.w, box.h, std::move(label)});
    return box;
}

SheetArt ScenePainter::Finish(std::string file, std::string entry, bool packed) {
    SheetArt art;
    art.file = std::move(file);
    art.entry = std::move(entry);
    art.picture = canvas_.TakePicture();
    art.rects = std::move(rects_);
    art.packed = packed;
    // Where two pieces share pixels, neither piece may show the other's art: the strip stays
    // transparent. A piece inside another, and a one-pixel-shifted copy, share by design.
    kit::Picture& p = art.picture;
    // Every pair is compared, and the cleared pixels are clipped to the picture bounds.
    for (std::size_t i = 0; i < art.rects.size(); ++i) {
        for (std::size_t j = i + 1; j < art.rects.size(); ++j) {
            const auto b = SharedStrip(art.rects[i], art.rects[j]);
            if (!b) continue;
            for (int y = std::max(b->y, 0); y < std::min(b->y + b->h, p.height); ++y)
                for (int x = std::max(b->x, 0); x < std::min(b->x + b->w, p.width); ++x)
                    p.argb[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] = ink::kClear;
        }
    }
    return art;
}

namespace {

// `top` over `under`, both straight (not premultiplied) ARGB.
std::uint32_t Over(std::uint32_t top, std::uint32_t under) {
    // The result alpha is kept times 255 to stay exact. Half-red top over opaque blue gives ta
    // 128, ua 255, and outA 255*255, which is opaque. Red then comes to 128 and blue to 127. A
    // fully transparent result returns 0 before the division.
    const std::uint32_t ta = top >> 24, ua = under >> 24;
    const std::uint32_t outA = ta * 255 + ua * (255 - ta);  // alpha times 255
    if (outA == 0) return 0;
    std::uint32_t out = ((outA + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t tc = (top >> shift) & 0xFF, uc = (under >> shift) & 0xFF;
        out |= ((tc * ta * 255 + uc * ua * (255 - ta) + outA / 2) / outA) << shift;
    }
    return out;
}

}  // namespace

// Each pixel inside the box and the canvas is replaced by the colour composited over its current
// value.
void Wash(Canvas& canvas, Box box, std::uint32_t argb) {
    const kit::Picture& p = canvas.Picture();
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, p.height); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, p.width); ++x)
            canvas.Set(x, y, Over(argb, p.argb[std::size_t(y) * std::size_t(p.width) + std::size_t(x)]));
}

// The text is drawn in rim colour at the eight one-pixel offsets, then in its own colour on top,
// which leaves a one-pixel outline.
void RimmedText(Canvas& canvas, Box box, std::string_view text, std::uint32_t argb, int pixelHeight) {
    static constexpr std::array<Point, 8> kAround{
        {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}}};
    const Box inner = box.Inset(1);
    for (const Point d : kAround)
        canvas.Label(inner.x + d.x, inner.y + d.y, inner.w, inner.h, text, ink::kRim, pixelHeight);
    canvas.Label(inner.x, inner.y, inner.w, inner.h, text, argb, pixelHeight);
}

// The lighter band halves each channel and adds 0x80, so a channel of 0x40 becomes 0xA0 while
// alpha is kept. Text is drawn inside a four-pixel inset.
void Plate(Canvas& canvas, Box box, std::string_view text, std::uint32_t fill, std::uint32_t textArgb,
           int pixelHeight) {
    // The fill tints what lies below; the two-pixel rim, its corners cut by one pixel, makes
    // the plate read as a rounded button.
    Wash(canvas, box.Inset(2), fill);
    // A lighter top edge gives the plate some depth.
    Wash(canvas, {box.x + 3, box.y + 3, box.w - 6, 2}, (fill & 0xFF000000u) | ((fill & 0x00FEFEFEu) >> 1) | 0x00808080u);
    // The horizontal bars skip the end columns and the vertical bars skip the end rows, which
    // leaves the four corner pixels unpainted.
    canvas.Fill(box.x + 1, box.y, box.w - 2, 2, ink::kRim);
    canvas.Fill(box.x + 1, box.y + box.h - 2, box.w - 2, 2, ink::kRim);
    canvas.Fill(box.x, box.y + 1, 2, box.h - 2, ink::kRim);
    canvas.Fill(box.x + box.w - 2, box.y + 1, 2, box.h - 2, ink::kRim);
    if (!text.empty()) RimmedText(canvas, box.Inset(4), text, textArgb, pixelHeight);
}

namespace {

// Seven strokes: top, top right, bottom right, bottom, bottom left, top left, middle.
constexpr std::array<std::uint8_t, 10> kSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Bit i of a kSegments mask lights stroke i, so '7' (0x07) draws top, top right and bottom right.
// The side strokes reach past mid by t so they meet the middle bar. grow widens every stroke on
// all sides for the rim pass. Characters other than digits, '-' and '/' draw nothing.
void Strokes(Canvas& canvas, Box b, char digit, int t, int grow, std::uint32_t argb) {
    const int mid = b.y + (b.h - t) / 2;
    const std::array<Box, 7> strokes{{
        {b.x, b.y, b.w, t},
        {b.x + b.w - t, b.y, t, mid - b.y + t},
        {b.x + b.w - t, mid, t, b.y + b.h - mid},
        {b.x, b.y + b.h - t, b.w, t},
        {b.x, mid, t, b.y + b.h - mid},
        {b.x, b.y, t, mid - b.y + t},
        {b.x, mid, b.w, t},
    }};
    auto fill = [&](Box s) { canvas.Fill(s.x - grow, s.y - grow, s.w + 2 * grow, s.h + 2 * grow, argb); };
    if (digit == '-') {
        fill(strokes[6]);
    } else if (digit == '/') {
        // The slash runs from bottom left to top right, kept t/2 inside the box.
        canvas.Line(b.x + t / 2, b.y + b.h - 1 - t / 2, b.x + b.w - 1 - t / 2, b.y + t / 2, argb, t + 2 * grow);
    } else if (digit == '1') {
        // A centred bar with a flag reads better than the right-hand strokes alone.
        const int cx = b.x + (b.w - t) / 2;
        fill({cx, b.y, t, b.h});
        fill({cx - t, b.y, t, t});
        // The foot runs three strokes wide, starting one stroke left of the bar.
        fill({cx - t, b.y + b.h - t, 3 * t, t});
    } else if (digit >= '0' && digit <= '9') {
        const std::uint8_t mask = kSegments[std::size_t(digit - '0')];
        for (std::size_t i = 0; i < strokes.size(); ++i)
            if (mask & (1u << i)) fill(strokes[i]);
    }
}

}  // namespace

void DigitGlyph(Canvas& canvas, Box box, char digit, std::uint32_t argb) {
    // Glyphs keep a pixel of rim on every side, and narrow boxes a second one at the right,
    // so neighbouring glyphs never touch.
    const Box b{box.x + 2, box.y + 2, box.w - 4, box.h - 4};
    // The stroke is a fifth of the shorter side but at least 2. A 20x30 box leaves 16x26, so t is
    // 3.
    const int t = std::max(2, std::min(b.w, b.h) / 5);
    Strokes(canvas, b, digit, t, 1, ink::kRim);
    Strokes(canvas, b, digit, t, 0, argb);
}

void StarShape(Canvas& canvas, Box box, std::uint32_t fill, std::uint32_t outline) {
    // Unit star (thousandths), outer points on the circle, inner ones at 0.382 of it.
    static constexpr std::array<Point, 10> kUnit{{{0, -1000},
                                                  {225, -309},
                                                  {951, -309},
                                                  {363, 118},
                                                  {588, 809},
                                                  {0, 382},
                                                  {-588, 809},
                                                  {-363, 118},
                                                  {-951, -309},
                                                  {-225, -309}}};
    const int cx = box.x + box.w / 2;
    // The unit star spans -1000 up but only 809 down, so the centre moves down by a twentieth of
    // the height.
    const int cy = box.y + box.h / 2 + box.h / 20;
    const int r = std::min(box.w, box.h) / 2;
    std::array<Point, 10> points{};
    for (std::size_t i = 0; i < kUnit.size(); ++i)
        points[i] = {cx + kUnit[i].x * r / 1000, cy + kUnit[i].y * r / 1000};
    // The outline width is a tenth of the radius, at least 1. A 40x40 box gives r 20 and an
    // outline of 2.
    canvas.Polygon(points, fill, outline, std::max(1, r / 10));
}

void ArrowButton(Canvas& canvas, Box box, int dir, std::uint32_t fill) {
    canvas.Ellipse(box.x + 1, box.y + 1, box.w - 2, box.h - 2, fill, ink::kRim, 2);
    const int cx = box.x + box.w / 2;
    const int cy = box.y + box.h / 2;
    const int s = std::min(box.w, box.h) / 4;
    // dir 1 puts the tip at cx+s so the arrow points right, and -1 points left. A 32-pixel box
    // gives s 8, a triangle 16 pixels across.
    const std::array<Point, 3> tri{{{cx + dir * s, cy}, {cx - dir * s, cy - s}, {cx - dir * s, cy + s}}};
    canvas.Polygon(tri, ink::kWhite, ink::kRim, 1);
}

}  // namespace databuilder::scene
