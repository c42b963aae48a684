#pragma once
// A picture to paint sheet art on: flat shapes, outlines and labels, all integer arithmetic
// (or fixed rounding), so the same calls always give the same pixels. Colours are ARGB; a new
// canvas is transparent (0x00000000). Everything is clipped to the canvas.

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/render/Picture.h"

namespace databuilder {

struct Point {
    int x = 0;
    int y = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return picture_.width; }
    int Height() const { return picture_.height; }
    const kit::Picture& Picture() const { return picture_; }
    kit::Picture TakePicture() { return std::move(picture_); }

    void Set(int x, int y, std::uint32_t argb);
    void Fill(int x, int y, int w, int h, std::uint32_t argb);
    // An outline inside the rectangle, `thickness` pixels wide.
    void Frame(int x, int y, int w, int h, std::uint32_t argb, int thickness = 1);
    void Line(int x0, int y0, int x1, int y1, std::uint32_t argb, int thickness = 1);
    // The ellipse inscribed in the rectangle; outline 0 draws none, and fill 0 leaves a ring.
    void Ellipse(int x, int y, int w, int h, std::uint32_t fill, std::uint32_t outline = 0, int thickness = 1);
    // A filled polygon (even-odd rule, pixel centres), outline 0 draws none; fill 0 draws only
    // the outline.
    void Polygon(std::span<const Point> points, std::uint32_t fill, std::uint32_t outline = 0, int thickness = 1);
    // Vertical gradient from `top` to `bottom` over the rectangle.
    void Gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom);
    // ASCII text centred in the box at the given pixel height (0: as large as fits), in a
    // built-in face that is the same on every machine. '\n' breaks lines. With `tails`, g, j, p,
    // q and y hang 2/7 of the height below the line (the box must leave room for them).
    void Label(int x, int y, int w, int h, std::string_view text, std::uint32_t argb, int pixelHeight = 0,
               bool tails = false);
    // Copies another canvas's pixels to (x, y).
    void Paste(const Canvas& from, int x, int y);

private:
    kit::Picture picture_;
};

}  // namespace databuilder
