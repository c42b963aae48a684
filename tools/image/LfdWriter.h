#pragma once
// Writes LFD glyph-sheet fonts: the file itself, and a font drawn with a run-time font for a
// list of characters onto sheet pictures (saved beside it as "<name>.tga").

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/render/Picture.h"
#include "formats/GlyphSheetFont.h"

struct LfdFont {
    int fontSize = 0;
    int sheetWidth = 0;
    int sheetHeight = 0;
    std::vector<std::string> sheetNames;  // at most 32, each under 32 bytes
    std::vector<kit::Picture> sheets;     // the pictures, by sheet
    std::array<std::uint16_t, kGlyphCodeCount> codeMap{};
    std::vector<GlyphRecord> records;
};

// The LFD file of a font, or nothing (with a reason) when it does not fit the format.
std::optional<std::vector<std::uint8_t>> EncodeLfd(const LfdFont& font, std::string* error);

// Draws each distinct character of a Shift-JIS list with the font onto sheets named
// sheetPrefix followed by the sheet number ("font0", "font1", ...).
std::optional<LfdFont> BuildLfdFont(GlyphRasterizer& font, std::string_view sjisCharacters,
                                    std::string_view sheetPrefix, bool antialias, std::string* error);

// The same with a system face named in Shift-JIS (matched as the game's run-time fonts are).
std::optional<LfdFont> BuildLfdFontFromFace(std::string_view sjisFace, int size, bool bold,
                                            std::string_view sjisCharacters, std::string_view sheetPrefix,
                                            std::string* error);
