/*
 * Draws into a fixed-size picture of packed 32-bit pixels stored row by row. Every shape ends in
 * Set, which ignores coordinates outside the picture, or in Fill, which clips its rectangle first,
 * so drawing may run partly or wholly off the picture. Frame, Line and Gradient are built from
 * Fill. Ellipse and Polygon test each pixel centre in doubled integer coordinates. Label sizes and
 * centres text in a box with the pixel face, using tailed letters when asked, and Ellipse and
 * Polygon treat a zero fill or outline as nothing to paint.
 */
#include "tools/databuilder/Canvas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "kit/render/PixelFace.h"

namespace databuilder {

namespace {

// The label face, scaled by nearest neighbour, so strokes thicken with the size and digits
// stay legible.
constexpr int kGlyphW = kit::kPixelGlyphWidth;
constexpr int kGlyphH = kit::kPixelGlyphHeight;

// For text that has room below its lines: g, j, p, q and y drawn with tails, two rows under
// the line.
constexpr int kDescentRows = 2;
using TailedGlyph = std::array<std::uint8_t, kGlyphH + kDescentRows>;
// Returns null for other characters, which then use the ordinary face.
const TailedGlyph* TailedGlyphFor(char c) {
    static constexpr TailedGlyph kG{0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E};
    static constexpr TailedGlyph kJ{0x02, 0x00, 0x06, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C};
    static constexpr TailedGlyph kP{0x00, 0x00, 0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10};
    static constexpr TailedGlyph kQ{0x00, 0x00, 0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x01};
    static constexpr TailedGlyph kY{0x00, 0x00, 0x11, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E};
    switch (c) {
        case 'g': return &kG;
        case 'j': return &kJ;
        case 'p': return &kP;
        case 'q': return &kQ;
        case 'y': return &kY;
        default: return nullptr;
    }
}

const kit::PixelGlyph& GlyphFor(char c) {
    const kit::PixelGlyph* glyph = kit::FindPixelGlyph(c);
    // Characters the face lacks are drawn as '?'.
    return glyph != nullptr ? *glyph : *kit::FindPixelGlyph('?');
}

// Sizes of the face at a pixel height: glyph width keeps the 5:7 shape, gaps grow with it.
struct FaceSize {
    int glyphW;
    int glyphH;
    int gap;
};

FaceSize SizeAt(int pixelHeight) {
    const int h = std::max(1, pixelHeight);
    // Width is h * kGlyphW / kGlyphH rounded to nearest, and the gap is h / kGlyphH rounded up,
    // each at least 1. For a face 5 wide and 7 high, a height of 14 gives glyphs 10 wide with a
    // gap of 2.
    return {std::max(1, (h * kGlyphW + kGlyphH / 2) / kGlyphH), h, std::max(1, (h + kGlyphH - 1) / kGlyphH)};
}

// Always yields at least one line. For example, "a\n" yields "a" and an empty line, and the empty
// line still takes height in the block.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

int LineWidth(std::size_t chars, const FaceSize& s) {
    if (chars == 0) return 0;
    // n glyphs have n - 1 gaps between them.
    return int(chars) * s.glyphW + (int(chars) - 1) * s.gap;
}

int BlockHeight(std::size_t lines, const FaceSize& s) {
    return int(lines) * s.glyphH + (int(lines) - 1) * s.gap;
}

// Inside the ellipse inscribed in (x, y, w, h), tested at the pixel centre in doubled units.
bool InEllipse(int px, int py, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    // Doubling puts both the pixel centre and the ellipse centre on integers. With x = 0 and w =
    // 4, pixel 0 gives dx = 1 - 4 = -3 against a doubled radius of 4.
    const std::int64_t dx = 2 * std::int64_t(px) + 1 - (2 * std::int64_t(x) + w);
    const std::int64_t dy = 2 * std::int64_t(py) + 1 - (2 * std::int64_t(y) + h);
    const std::int64_t ww = std::int64_t(w) * w;
    const std::int64_t hh = std::int64_t(h) * h;
    // The test (dx/w)² + (dy/h)² ≤ 1, multiplied through by w²h² in 64 bits.
    return dx * dx * hh + dy * dy * ww <= ww * hh;
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::int64_t k, std::int64_t n) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::int64_t ca = (a >> shift) & 0xFF;
        const std::int64_t cb = (b >> shift) & 0xFF;
        // Each byte, alpha included, moves k/n of the way from a to b, rounded to nearest. Halfway
        // from 0 to 255 gives (255 + 1) / 2 = 128.
        const std::int64_t c = (ca * (n - k) + cb * k + n / 2) / n;
        out |= std::uint32_t(c) << shift;
    }
    return out;
}

}  // namespace

Canvas::Canvas(int width, int height) {
    picture_.width = std::max(0, width);
    picture_.height = std::max(0, height);
    // Negative sizes give an empty picture, and every pixel starts at 0.
    picture_.argb.assign(std::size_t(picture_.width) * std::size_t(picture_.height), 0u);
}

void Canvas::Set(int x, int y, std::uint32_t argb) {
    if (x >= 0 && y >= 0 && x < picture_.width && y < picture_.height)
        picture_.argb[std::size_t(y) * std::size_t(picture_.width) + std::size_t(x)] = argb;
}

void Canvas::Fill(int x, int y, int w, int h, std::uint32_t argb) {
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // The end is computed in 64 bits so x + w cannot overflow. A zero or negative w or h leaves
    // the end at or before the start, so nothing is painted.
    const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + w, picture_.width));
    const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + h, picture_.height));
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i) picture_.argb[std::size_t(j) * std::size_t(picture_.width) + std::size_t(i)] = argb;
}

void Canvas::Frame(int x, int y, int w, int h, std::uint32_t argb, int thickness) {
    if (w <= 0 || h <= 0 || thickness <= 0) return;
    // Bands are capped at the rectangle's size, so a thick frame on a small rectangle fills it
    // without spilling out.
    const int tx = std::min(thickness, w);
    const int ty = std::min(thickness, h);
    Fill(x, y, w, ty, argb);
    Fill(x, y + h - ty, w, ty, argb);
    Fill(x, y, tx, h, argb);
    Fill(x + w - tx, y, tx, h, argb);
}

void Canvas::Line(int x0, int y0, int x1, int y1, std::uint32_t argb, int thickness) {
    if (thickness <= 0) return;
    // Each step stamps a square offset by back, so odd widths centre on the path. Thickness 3
    // covers x - 1 to x + 1, and thickness 4 covers x - 1 to x + 2.
    const int back = (thickness - 1) / 2;
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term over both axes; dy is negative, so the two tests below serve every
    // direction, and both endpoints are drawn.
    int err = dx + dy;
    for (;;) {
        Fill(x0 - back, y0 - back, thickness, thickness, argb);
        if (x0 == x1 && y0 == y1) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Ellipse(int x, int y, int w, int h, std::uint32_t fill, std::uint32_t outline, int thickness) {
    if (w <= 0 || h <= 0) return;
    // Without an outline the ring width is 0, so the inner ellipse equals the outer and every
    // pixel inside takes the fill.
    const int t = outline != 0 ? std::max(thickness, 0) : 0;
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + w, picture_.width);
    const int y1 = std::min(y + h, picture_.height);
    for (int j = y0; j < y1; ++j) {
        for (int i = x0; i < x1; ++i) {
            if (!InEllipse(i, j, x, y, w, h)) continue;
            // Pixels inside the ellipse inset by t on each side are interior; the rest of the
            // outer ellipse forms a ring t wide.
            if (InEllipse(i, j, x + t, y + t, w - 2 * t, h - 2 * t)) {
                // A zero fill, like a zero outline, paints nothing: it leaves a ring.
                if (fill != 0) Set(i, j, fill);
            } else {
                Set(i, j, outline);
            }
        }
    }
}

void Canvas::Polygon(std::span<const Point> points, std::uint32_t fill, std::uint32_t outline, int thickness) {
    if (points.size() < 2) return;
    // Filling needs three points, so two points only draw the outline.
    if (fill != 0 && points.size() >= 3) {
        int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
        for (const Point& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        minX = std::max(minX, 0);
        minY = std::max(minY, 0);
        // The loops stop before maxX and maxY, but a pixel in that column or row has its centre
        // beyond every vertex, so the exclusive bound loses nothing.
        maxX = std::min(maxX, picture_.width);
        maxY = std::min(maxY, picture_.height);
        // Pixel centres in doubled units are odd and vertices even, so no centre lies on a
        // vertex's row and the crossing count needs no tie rule.
        for (int j = minY; j < maxY; ++j) {
            const std::int64_t cy = 2 * std::int64_t(j) + 1;
            for (int i = minX; i < maxX; ++i) {
                const std::int64_t cx = 2 * std::int64_t(i) + 1;
                bool inside = false;
                // Even-odd rule: each edge crossing the centre's row to the right of the centre
                // toggles inside. Starting prev at the last point includes the closing edge.
                for (std::size_t k = 0, prev = points.size() - 1; k < points.size(); prev = k++) {
                    const std::int64_t ax = 2 * std::int64_t(points[prev].x), ay = 2 * std::int64_t(points[prev].y);
                    const std::int64_t bx = 2 * std::int64_t(points[k].x), by = 2 * std::int64_t(points[k].y);
                    // Skips edges with both ends above the row or both at or below it, which
                    // includes horizontal edges.
                    if ((ay > cy) == (by > cy)) continue;
                    // cx < ax + (cy - ay) * (bx - ax) / (by - ay), multiplied out by (by - ay).
                    const std::int64_t lhs = (cx - ax) * (by - ay);
                    const std::int64_t rhs = (cy - ay) * (bx - ax);
                    // For an edge running upward the multiplier (by - ay) is negative, so the
                    // comparison flips.
                    if (by > ay ? lhs < rhs : lhs > rhs) inside = !inside;
                }
                if (inside) Set(i, j, fill);
            }
        }
    }
    // The outline is drawn after the fill so it lies on top, closing from the last point back to
    // the first.
    if (outline != 0) {
        for (std::size_t k = 0, prev = points.size() - 1; k < points.size(); prev = k++)
            Line(points[prev].x, points[prev].y, points[k].x, points[k].y, outline, thickness);
    }
}

void Canvas::Gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom) {
    if (w <= 0 || h <= 0) return;
    // Row j lies j/(h - 1) of the way from top to bottom, so the first row is exactly top and the
    // last exactly bottom. A single row would divide by zero, so it takes top.
    for (int j = 0; j < h; ++j) Fill(x, y + j, w, 1, h == 1 ? top : Blend(top, bottom, j, h - 1));
}

void Canvas::Label(int x, int y, int w, int h, std::string_view text, std::uint32_t argb, int pixelHeight,
                   bool tails) {
    if (w <= 0 || h <= 0 || text.empty()) return;
    const std::vector<std::string_view> lines = SplitLines(text);
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, line.size());

    int size = pixelHeight;
    // A non-positive pixelHeight means fit the box: start at the box height and shrink one pixel
    // at a time until the longest line and the whole block fit. The search stops at 1 even when
    // nothing fits.
    if (size <= 0) {
        size = h;
        while (size > 1) {
            const FaceSize s = SizeAt(size);
            if (LineWidth(longest, s) <= w && BlockHeight(lines.size(), s) <= h) break;
            --size;
        }
    }
    const FaceSize s = SizeAt(size);

    // Everything stays inside the box, even text too large for it.
    const int clipX0 = std::max(x, 0), clipY0 = std::max(y, 0);
    const int clipX1 = std::min(x + w, picture_.width), clipY1 = std::min(y + h, picture_.height);
    // A block taller than the box gets a negative offset, so the overflow is split above and below
    // before clipping.
    int top = y + (h - BlockHeight(lines.size(), s)) / 2;
    for (std::string_view line : lines) {
        // Each line is centred on its own.
        int left = x + (w - LineWidth(line.size(), s)) / 2;
        for (char c : line) {
            const TailedGlyph* tailed = tails ? TailedGlyphFor(c) : nullptr;
            const std::uint8_t* glyph = tailed != nullptr ? tailed->data() : GlyphFor(c).data();
            // A tailed glyph is scaled taller by its row count over the face's, so its extra rows
            // land below the line, outside what BlockHeight reserved.
            const int glyphRows = tailed != nullptr ? s.glyphH * (kGlyphH + kDescentRows) / kGlyphH : s.glyphH;
            for (int ty = 0; ty < glyphRows; ++ty) {
                const int py = top + ty;
                if (py < clipY0 || py >= clipY1) continue;
                // Nearest-neighbour row: scaled row ty maps back to source row ty * kGlyphH /
                // glyphH, which reaches into the tail rows for tailed glyphs.
                const std::uint8_t row = glyph[std::size_t(ty * kGlyphH / s.glyphH)];
                for (int tx = 0; tx < s.glyphW; ++tx) {
                    const int px = left + tx;
                    if (px < clipX0 || px >= clipX1) continue;
                    // 0x10 is the leftmost source column, shifted right once per column.
                    if (row & (0x10 >> (tx * kGlyphW / s.glyphW))) Set(px, py, argb);
                }
            }
            left += s.glyphW + s.gap;
        }
        top += s.glyphH + s.gap;
    }
}

// Copies every pixel of from, zeros included, so the pasted area replaces what was underneath; Set
// drops any part outside this picture.
void Canvas::Paste(const Canvas& from, int x, int y) {
    for (int j = 0; j < from.Height(); ++j)
        for (int i = 0; i < from.Width(); ++i)
            Set(x + i, y + j, from.picture_.argb[std::size_t(j) * std::size_t(from.Width()) + std::size_t(i)]);
}

}  // namespace databuilder
