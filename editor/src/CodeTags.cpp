#include "editor/src/CodeTags.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace editor {
namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr std::uint16_t kPaper = Rgb555(250, 250, 245);
constexpr std::uint16_t kInk = Rgb555(24, 20, 28);

struct Glyph {
    char character;
    std::array<std::uint8_t, kGlyphHeight> rows;  // bit 4 is the leftmost column
};

// Zero is slashed, so "O10" never reads as "010"; B has a flat back, unlike 8.
constexpr Glyph kGlyphs[] = {
    {'B', {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110}},
    {'L', {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
    {'O', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
    {'-', {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000}},
    {'0', {0b01110, 0b10001, 0b10011, 0b10101, 0b11001, 0b10001, 0b01110}},
    {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
    {'2', {0b01110, 0b10001, 0b00001, 0b00010, 0b00100, 0b01000, 0b11111}},
    {'3', {0b11111, 0b00010, 0b00100, 0b00010, 0b00001, 0b10001, 0b01110}},
    {'4', {0b00010, 0b00110, 0b01010, 0b10010, 0b11111, 0b00010, 0b00010}},
    {'5', {0b11111, 0b10000, 0b11110, 0b00001, 0b00001, 0b10001, 0b01110}},
    {'6', {0b00110, 0b01000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
    {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
    {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
    {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00010, 0b01100}},
};

const Glyph* FindGlyph(char character) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.character == character) return &glyph;
    }
    return nullptr;
}

}  // namespace

std::string CodeTagText(LayerKey key, std::int32_t value) {
    const char layer = key == kLargeLayer ? 'L' : key == kBlockLayer ? 'B' : 'O';
    char text[16];
    std::snprintf(text, sizeof text, "%c%d", layer, static_cast<int>(value));
    return text;
}

void DrawCodeTag(Surface& surface, int x, int y, int size, const std::string& text) {
    // Whole pixels only: 5 x 7 glyphs on 40-pixel chips, doubled on 80-pixel chips.
    const int scale = std::max(1, size / 40);
    const int advance = (kGlyphWidth + 1) * scale;
    const int textWidth = static_cast<int>(text.size()) * advance - scale;
    const int boxWidth = std::min(std::max(size * 3 / 4, textWidth + 4 * scale), size - 2);
    const int boxHeight = size / 4;
    const int boxLeft = x + 1;
    const int boxTop = y + 1;
    surface.FillRect(boxLeft, boxTop, boxWidth, boxHeight, kPaper);

    const int top = boxTop + (boxHeight - kGlyphHeight * scale) / 2;
    int left = boxLeft + 2 * scale;
    for (const char character : text) {
        if (const Glyph* glyph = FindGlyph(character)) {
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int column = 0; column < kGlyphWidth; ++column) {
                    if ((glyph->rows[static_cast<std::size_t>(row)] >> (kGlyphWidth - 1 - column) & 1) == 0) continue;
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
