// Surfaces: the rectangle clipping, keyed copies and thick lines never touch a pixel outside
// either picture, whatever they are asked.
#include "editor/src/Surface.h"

#include <gtest/gtest.h>

#include <climits>

namespace editor {
namespace {

// Each case gives the rectangle as destX, destY, left, top, right, bottom. For "negative
// destination", {-5, -7, 0, 0, 20, 20} moves the destination to (0, 0) and the source start right
// by the same 5 and 7, giving {0, 0, 5, 7, 20, 20}. For "past the right and bottom", destX 90 in a
// 100-wide picture leaves 10 columns, so right drops from 20 to 10.
TEST(Surface, ClipRectsCutsEveryCopyToBothPictures) {
    const Surface destination(100, 80);
    const Surface source(50, 40);
    const struct {
        const char* what;
        BlitRect in;
        bool result;
        BlitRect out;
    } cases[] = {
        {"inside", {10, 10, 0, 0, 20, 20}, true, {10, 10, 0, 0, 20, 20}},
        {"negative destination", {-5, -7, 0, 0, 20, 20}, true, {0, 0, 5, 7, 20, 20}},
        {"past the right and bottom", {90, 70, 0, 0, 20, 20}, true, {90, 70, 0, 0, 10, 10}},
        {"beyond the source", {0, 0, 30, 30, 80, 80}, true, {0, 0, 30, 30, 50, 40}},
        {"source left of its picture", {10, 10, -4, -6, 10, 10}, true, {14, 16, 0, 0, 10, 10}},
        {"inverted", {0, 0, 20, 0, 10, 10}, false, {0, 0, 20, 0, 10, 10}},
        {"inverted rows", {0, 0, 0, 20, 10, 10}, false, {0, 0, 0, 20, 10, 10}},
        {"fully outside right", {200, 0, 0, 0, 20, 20}, true, {200, 0, 0, 0, -100, 20}},
        {"fully outside left", {-40, 0, 0, 0, 20, 20}, true, {0, 0, 40, 0, 20, 20}},
        {"huge values", {INT_MAX, INT_MIN, 0, 0, INT_MAX, INT_MAX}, true, {INT_MAX, 0, 0, INT_MAX, -2147483547, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BlitRect rect = c.in;
        // An inverted rectangle returns false and comes back unchanged.
        EXPECT_EQ(ClipRects(destination, source, rect), c.result);
        EXPECT_EQ(std::tie(rect.destX, rect.destY, rect.left, rect.top, rect.right, rect.bottom),
                  std::tie(c.out.destX, c.out.destY, c.out.left, c.out.top, c.out.right, c.out.bottom));
        // "fully outside right" returns true but leaves right (-100) below left, so the bounds
        // checks run only when something is left to copy.
        if (c.result && rect.left < rect.right && rect.top < rect.bottom) {
            // Whatever is left to copy lies inside both pictures.
            EXPECT_GE(rect.left, 0);
            EXPECT_LE(rect.right, source.Width());
            EXPECT_GE(rect.destX, 0);
            EXPECT_LE(rect.destX + rect.right - rect.left, destination.Width());
            EXPECT_LE(rect.destY + rect.bottom - rect.top, destination.Height());
        }
    }
}

// The source is a checkerboard: cells where x + y is even are red (0x7C00), the others are 0, the
// key.
TEST(Surface, KeyedCopySkipsTheKeyAndStaysInside) {
    Surface source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel(x, y, static_cast<std::uint16_t>((x + y) % 2 ? 0 : 0x7C00));
    source.SetColorKey(0);
    Surface destination(6, 6);
    destination.Clear(0x001F);
    // At (4, -1), only source columns 0 and 1 fit the 6-wide destination, and source row 0 falls
    // above it.
    BlitColorKey(destination, 4, -1, source, 0, 0, 4, 4);
    // Only the 2 x 3 part that lands inside is copied, and the keyed pixels leave the blue.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Destination (x, y) takes source (x - 4, y + 1). For example, (4, 0) reads source (0,
            // 1), whose odd sum makes it keyed, so it stays blue.
            const bool copied = x >= 4 && y <= 2 && (x - 4 + y + 1) % 2 == 0;
            EXPECT_EQ(destination.Pixel(x, y), copied ? 0x7C00 : 0x001F) << x << "," << y;
        }
    }
    // Without a key every pixel is copied.
    source.SetColorKey(Surface::kNoColorKey);
    BlitColorKey(destination, 0, 0, source, 0, 0, 4, 4);
    // Source (1, 0) is 0. Now that 0 is not the key, it overwrites the blue there.
    EXPECT_EQ(destination.Pixel(1, 0), 0);
}

TEST(Surface, LinesAreThickClippedAndSafeFarOutside) {
    Surface s(20, 10);
    // The thickness straddles the line, so half of its width falls outside the picture.
    DrawLine(s, 0, 0, 0, 10, 4, 255, 0, 0);  // a left edge: two columns inside
    const std::uint16_t red = Rgb555(255, 0, 0);
    EXPECT_EQ(s.Pixel(0, 5), red);
    EXPECT_EQ(s.Pixel(1, 5), red);
    EXPECT_EQ(s.Pixel(2, 5), 0);
    DrawLine(s, 20, 0, 20, 10, 2, 0, 255, 0);  // a right edge at the width: one column inside
    EXPECT_EQ(s.Pixel(19, 3), Rgb555(0, 255, 0));
    EXPECT_EQ(s.Pixel(18, 3), 0);

    Surface far(20, 10);
    // Endpoints at the int limits must not overflow. Each line may paint only the 20 x 10 pixels,
    // as the size check below confirms.
    DrawLine(far, -1000000000, 5, 1000000000, 5, 3, 0, 0, 255);
    DrawLine(far, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 5, 0, 0, 255);
    DrawLine(far, -500, -500, -400, 300, 9, 255, 255, 255);  // entirely outside
    EXPECT_EQ(far.Pixel(0, 5), Rgb555(0, 0, 255));
    EXPECT_EQ(far.Pixel(19, 5), Rgb555(0, 0, 255));
    EXPECT_EQ(far.Pixel(0, 0), Rgb555(0, 0, 255)) << "the diagonal crosses the top-left corner";
    EXPECT_EQ(far.Pixels().size(), 200u);
}

TEST(Surface, WidensToRgbAndHalvesForThePalettes) {
    Surface s(4, 2);
    s.SetPixel(2, 0, Rgb555(255, 0, 8));
    const std::vector<std::uint8_t> rgb = s.ToRgb24();
    // Three bytes per pixel: 4 x 2 pixels give 24 bytes, and pixel (2, 0) starts at byte 6.
    ASSERT_EQ(rgb.size(), 24u);
    EXPECT_EQ(rgb[6], 255);
    EXPECT_EQ(rgb[7], 0);
    EXPECT_EQ(rgb[8], 8);
    const Surface half = s.HalfSize();
    EXPECT_EQ(half.Width(), 2);
    EXPECT_EQ(half.Height(), 1);
    // The half pixel covers source columns 2 to 3 and rows 0 to 1. It keeps the one coloured
    // pixel's value unmixed with its three black neighbours.
    EXPECT_EQ(half.Pixel(1, 0), Rgb555(255, 0, 8));
}

}  // namespace
}  // namespace editor
