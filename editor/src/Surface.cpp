/*
 * Implements the 555 surface and its drawing. Writes at coordinates go through SetPixel or
 * FillRect, which drop or clip whatever falls outside. BlitColorKey first narrows its rectangle
 * with ClipRects, so the copy loop walks only the overlapping part. DrawLine fills a single
 * rectangle for horizontal and vertical lines. Other slopes are clipped with Liang-Barsky and then
 * stamped with a square pen. ToRgb24 and HalfSize give the window system's and the palettes' forms
 * of a picture.
 */
#include "editor/src/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace editor {

// height_ is read from width_, which is declared and so initialised first. A side that is not
// positive therefore makes both sides 0 with no pixels; for example, (5, -1) gives 0 x 0.
Surface::Surface(int width, int height)
    : width_(width > 0 && height > 0 ? width : 0),
      height_(width_ > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

std::uint16_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Surface::SetPixel(int x, int y, std::uint16_t pixel) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = pixel;
}

void Surface::Clear(std::uint16_t pixel) { std::fill(pixels_.begin(), pixels_.end(), pixel); }

void Surface::FillRect(int x, int y, int width, int height, std::uint16_t pixel) {
    // 64-bit ends: a rectangle far outside must not wrap around into the picture.
    const std::int64_t x0 = std::clamp<std::int64_t>(x, 0, width_);
    // No upper clamp is needed: a y0 at or past the height leaves the row loop empty, because y1
    // is at most the height.
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, width_);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, height_);
    for (std::int64_t row = y0; row < y1; ++row) {
        const auto start = pixels_.begin() + static_cast<std::ptrdiff_t>(row * width_);
        // x1 can lie left of x0, as with a rectangle wholly left of the picture or a negative
        // width. Taking the larger end then fills nothing; for example, x = -10 with width 4 gives
        // x0 = 0 and x1 = -6.
        std::fill(start + x0, start + std::max(x0, x1), pixel);
    }
}

std::vector<std::uint8_t> Surface::ToRgb24() const {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels_.size() * 3);
    // Repeating the top bits in the low ones spreads 0..31 over 0..255: 31 becomes 248 | 7 = 255,
    // and 16 becomes 128 | 4 = 132.
    const auto widen = [](int five) { return static_cast<std::uint8_t>(five << 3 | five >> 2); };
    for (std::uint16_t p : pixels_) {
        rgb.push_back(widen(p >> 10 & 31));
        rgb.push_back(widen(p >> 5 & 31));
        rgb.push_back(widen(p & 31));
    }
    return rgb;
}

Surface Surface::HalfSize() const {
    // Odd sizes lose their last column or row; for example, 5 x 3 becomes 2 x 2, built from pixels
    // (0,0), (2,0), (0,2) and (2,2).
    Surface half(width_ / 2, height_ / 2);
    for (int y = 0; y < half.height_; ++y) {
        for (int x = 0; x < half.width_; ++x) half.SetPixel(x, y, Pixel(x * 2, y * 2));
    }
    return half;
}

namespace {

int ClampToInt(std::int64_t v) {
    // The 64-bit results can leave int range, for example when destX = INT_MAX and left = -1.
    // Clamping keeps the narrowing conversion defined.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool ClipRects(const Surface& destination, const Surface& source, BlitRect& rect) {
    if (rect.right < rect.left || rect.bottom < rect.top) return false;
    // Worked in 64 bits so that no sum overflows.
    std::int64_t destX = rect.destX, destY = rect.destY;
    std::int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    // A rectangle starting left of or above the source moves its destination along, so
    // nothing is read from outside the source.
    if (left < 0) {
        destX -= left;
        left = 0;
    }
    if (top < 0) {
        destY -= top;
        top = 0;
    }
    // A left at or past the source width leaves right below left here, which is an empty copy that
    // still returns true.
    right = std::min<std::int64_t>(right, source.Width());
    bottom = std::min<std::int64_t>(bottom, source.Height());
    // The far edge is pulled back to the destination's right side. For example, destX 620 with
    // source columns [0, 80) on a 640-wide destination gives right = 0 + 640 - 620 = 20.
    if (destX + (right - left) > destination.Width()) right = left + destination.Width() - destX;
    if (destY + (bottom - top) > destination.Height()) bottom = top + destination.Height() - destY;
    // A negative destX moves left inward by the same amount. A large chip at destX -40 with
    // columns [0, 80) becomes columns [40, 80) at destX 0, so only its right half is copied.
    if (destX < 0) {
        left -= destX;
        destX = 0;
    }
    if (destY < 0) {
        top -= destY;
        destY = 0;
    }
    rect = {ClampToInt(destX), ClampToInt(destY), ClampToInt(left),
            ClampToInt(top),   ClampToInt(right), ClampToInt(bottom)};
    return true;
}

void BlitColorKey(Surface& destination, int destX, int destY, const Surface& source, int left, int top,
                  int right, int bottom) {
    BlitRect rect{destX, destY, left, top, right, bottom};
    if (!ClipRects(destination, source, rect)) return;
    const std::uint16_t key = source.ColorKey();
    // For a non-empty clip, rows and columns stay inside the source and the written pixels inside
    // the destination; an empty clip leaves these loops with nothing to do.
    for (int row = rect.top; row < rect.bottom; ++row) {
        for (int column = rect.left; column < rect.right; ++column) {
            const std::uint16_t pixel = source.Pixel(column, row);
            if (pixel != key) destination.SetPixel(rect.destX + column - rect.left, rect.destY + row - rect.top, pixel);
        }
    }
}

void DrawLine(Surface& surface, int x1, int y1, int x2, int y2, int width, int red, int green, int blue) {
    if (width < 1) width = 1;
    const std::uint16_t pixel = Rgb555(red, green, blue);
    // The pen reaches `before` pixels back and width - before - 1 forward; for example, width 4
    // covers p - 2 to p + 1.
    const int before = width / 2;
    if (x1 == x2 || y1 == y2) {
        // The view's grid and edges: one rectangle each.
        const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
        const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
        // Clamping to [-1, size] keeps the int conversions and the differences below in range, and
        // FillRect clips the rest. For example, the view's right edge at x = 640 with width 4
        // gives x = 638 and xEnd = min(642, 640) = 640, which fills columns 638 and 639.
        const std::int64_t x = std::clamp<std::int64_t>(left - before, -1, surface.Width());
        const std::int64_t y = std::clamp<std::int64_t>(top - before, -1, surface.Height());
        const std::int64_t xEnd = std::clamp<std::int64_t>(right - before + width, -1, surface.Width());
        const std::int64_t yEnd = std::clamp<std::int64_t>(bottom - before + width, -1, surface.Height());
        surface.FillRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(xEnd - x),
                         static_cast<int>(yEnd - y), pixel);
        return;
    }
    // Any other slope: the line is first cut to the surface widened by the pen (Liang-Barsky),
    // then stamped with a square pen one pixel step at a time, so a line far outside costs
    // nothing and writes nothing.
    const double margin = width;
    const double minX = -margin, minY = -margin;
    const double maxX = surface.Width() + margin, maxY = surface.Height() + margin;
    double ax = x1, ay = y1;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double t0 = 0.0, t1 = 1.0;
    // Each pair tests one side of the widened box (left, right, top, bottom). [t0, t1] shrinks to
    // the part of the segment inside it.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - minX, maxX - ax, ay - minY, maxY - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return;
    }
    const double sx = ax + t0 * dx, sy = ay + t0 * dy;
    const double ex = ax + t1 * dx, ey = ay + t1 * dy;
    // Taking the larger span keeps successive stamps at most one pixel apart; for example, (0, 0)
    // to (10, 3) gives 10 steps and 11 stamps.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(ex - sx), std::fabs(ey - sy))));
    for (int i = 0; i <= steps; ++i) {
        // A segment clipped down to a single point has 0 steps; it gets one stamp without dividing
        // by zero.
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        const int cx = static_cast<int>(std::lround(sx + t * (ex - sx)));
        const int cy = static_cast<int>(std::lround(sy + t * (ey - sy)));
        surface.FillRect(cx - before, cy - before, width, width, pixel);
    }
}

}  // namespace editor
