/*
 * Draws the layer-and-code tag onto a chip. CodeTagText builds the string; DrawCodeTag fills a
 * light box, then stamps each character from the kit's pixel font at a whole-number scale, cutting
 * ink at the box's right edge.
 */
#include "editor/src/CodeTags.h"

#include <algorithm>
#include <cstdio>

#include "kit/render/PixelFace.h"

namespace editor {
namespace {

constexpr std::uint16_t kPaper = Rgb555(250, 250, 245);
constexpr std::uint16_t kInk = Rgb555(24, 20, 28);

}  // namespace

std::string CodeTagText(LayerKey key, std::int32_t value) {
    // Any key other than Large or Block gives 'O'.
    const char layer = key == kLargeLayer ? 'L' : key == kBlockLayer ? 'B' : 'O';
    char text[16];
    // 16 bytes hold the letter, a sign and the ten digits of any int32.
    std::snprintf(text, sizeof text, "%c%d", layer, static_cast<int>(value));
    return text;
}

void DrawCodeTag(Surface& surface, int x, int y, int size, const std::string& text) {
    // Whole pixels only: 5 x 7 glyphs on 40-pixel chips, doubled on 80-pixel chips.
    const int scale = std::max(1, size / 40);
    const int advance = (kit::kPixelGlyphWidth + 1) * scale;
    // The spacing after the last glyph is dropped: "L21" at scale 1 is 3 x 6 - 1 = 17 pixels.
    const int textWidth = static_cast<int>(text.size()) * advance - scale;
    // Example for size 40: max(30, 21) = 30 and min(30, 38) = 30. For size 80 with "L21": max(60,
    // 42) = 60.
    const int boxWidth = std::min(std::max(size * 3 / 4, textWidth + 4 * scale), size - 2);
    const int boxHeight = size / 4;
    const int boxLeft = x + 1;
    const int boxTop = y + 1;
    surface.FillRect(boxLeft, boxTop, boxWidth, boxHeight, kPaper);

    // Centres the glyphs in the box: for size 40, (10 - 7) / 2 = 1 pixel below the box's top.
    const int top = boxTop + (boxHeight - kit::kPixelGlyphHeight * scale) / 2;
    int left = boxLeft + 2 * scale;
    for (const char character : text) {
        // A character with no glyph draws nothing but still takes up its advance.
        if (const kit::PixelGlyph* glyph = kit::FindPixelGlyph(character)) {
            for (int row = 0; row < kit::kPixelGlyphHeight; ++row) {
                for (int column = 0; column < kit::kPixelGlyphWidth; ++column) {
                    // Column 0 reads the row's highest used bit, so glyph rows are stored left to
                    // right from high bit to low.
                    if (((*glyph)[static_cast<std::size_t>(row)] >> (kit::kPixelGlyphWidth - 1 - column) & 1) == 0) continue;
                    // A code too long for its chip is cut at the box's edge.
                    const int inkLeft = left + column * scale;
                    const int inkWidth = std::min(scale, boxLeft + boxWidth - inkLeft);
                    if (inkWidth > 0) surface.FillRect(inkLeft, top + row * scale, inkWidth, scale, kInk);
                }
            }
        }
        left += advance;
    }
}

}  // namespace editor
