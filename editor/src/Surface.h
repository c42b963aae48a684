#pragma once
// An off-screen 16-bit picture (5 bits each of red, green and blue, top-down) that the editor
// draws its view and palettes into, with the rectangle clipping, colour-keyed copies and thick
// lines they need. Every write stays inside the picture, whatever the coordinates asked for.

#include <cstdint>
#include <vector>

namespace editor {

// A 555 pixel from 8-bit channels (the low three bits of each are dropped).
constexpr std::uint16_t Rgb555(int red, int green, int blue) {
    return static_cast<std::uint16_t>((red >> 3 & 31) << 10 | (green >> 3 & 31) << 5 | (blue >> 3 & 31));
}

// A source rectangle [left, right) x [top, bottom) and where it lands.
struct BlitRect {
    int destX = 0;
    int destY = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Surface {
public:
    static constexpr std::uint16_t kNoColorKey = 0xFFFF;

    Surface() = default;
    // An all-black picture; negative sizes make an empty one.
    Surface(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Pixels equal to the key are not copied from this surface by BlitColorKey.
    std::uint16_t ColorKey() const { return colorKey_; }
    void SetColorKey(std::uint16_t key) { colorKey_ = key; }

    // 0 outside the picture.
    std::uint16_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint16_t pixel);
    void Clear(std::uint16_t pixel = 0);
    // Fills the part of the rectangle that lies inside the picture.
    void FillRect(int x, int y, int width, int height, std::uint16_t pixel);

    const std::vector<std::uint16_t>& Pixels() const { return pixels_; }

    // Rows of 8-bit red, green, blue for the window system, each channel widened from 5 bits.
    std::vector<std::uint8_t> ToRgb24() const;
    // Every other pixel of every other row: the palettes show their sheets at half size.
    Surface HalfSize() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::uint16_t colorKey_ = kNoColorKey;
    std::vector<std::uint16_t> pixels_;  // row i starts at i x width
};

// Clips a copy of source's rectangle to destination, changing `rect` in place: false for an
// inverted rectangle. A true result may still leave nothing to copy.
bool ClipRects(const Surface& destination, const Surface& source, BlitRect& rect);

// Copies source's rectangle to (destX, destY), skipping pixels equal to source's colour key.
void BlitColorKey(Surface& destination, int destX, int destY, const Surface& source, int left, int top,
                  int right, int bottom);

// A solid line `width` pixels thick from (x1, y1) to (x2, y2) with square ends reaching
// width / 2 beyond each end point, clipped to the surface.
void DrawLine(Surface& surface, int x1, int y1, int x2, int y2, int width, int red, int green, int blue);

}  // namespace editor
