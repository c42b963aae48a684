#pragma once
// Painting helpers shared by the scene sheets: a sheet under construction that records the
// rectangles the game draws from it, and the plates, captions and digit glyphs the scenes'
// pictures are made of.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/Sheets.h"

namespace databuilder::scene {

struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    Box Inset(int by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

// The scenes' colours, one per kind of thing, so that a glance at a sheet tells its parts.
namespace ink {
inline constexpr std::uint32_t kClear = 0x00000000;
inline constexpr std::uint32_t kBlack = 0xFF000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kRim = 0xFF1A1428;        // outlines and text rims
inline constexpr std::uint32_t kPanel = 0xF0283C64;      // panels and dialogs
inline constexpr std::uint32_t kButton = 0xFF3C78C8;     // buttons at rest
inline constexpr std::uint32_t kButtonHot = 0xFFF0B428;  // buttons under the pointer
inline constexpr std::uint32_t kDigit = 0xFFFFFFFF;      // plain numbers
inline constexpr std::uint32_t kStar = 0xFFFFD232;       // stars and star counts
inline constexpr std::uint32_t kTime = 0xFF8CE6FF;       // times
inline constexpr std::uint32_t kScore = 0xFFFF8C5A;      // scores
inline constexpr std::uint32_t kHeading = 0xFFFFF0B4;    // headings
}  // namespace ink

// Rank letters by score rank 0 to 5, with their medal colours; the result screen and the
// records screen show the same letters.
inline constexpr std::array<char, 6> kRankLetters{'E', 'D', 'C', 'B', 'A', 'S'};
inline constexpr std::array<std::uint32_t, 6> kRankColours{0xFF8C8C96, 0xFFB47846, 0xFF50B45A,
                                                           0xFF4682E6, 0xFFE6463C, 0xFFFFC828};

// The pixels two pieces of a sheet share by accident: nothing when they are apart, when one
// lies inside the other, or when one is a copy of the other shifted by a pixel.
std::optional<Box> SharedStrip(const SheetRect& a, const SheetRect& b);

// A sheet being painted: its canvas and the rectangles it offers. Finishing it leaves the
// strips that two pieces share (SharedStrip) transparent.
class ScenePainter {
public:
    ScenePainter(int width, int height) : canvas_(width, height) {}

    Canvas& Paint() { return canvas_; }
    // Records a rectangle the game draws from; returns it for painting.
    Box Mark(Box box, std::string label);
    SheetArt Finish(std::string file, std::string entry, bool packed);

private:
    Canvas canvas_;
    std::vector<SheetRect> rects_;
};

// Lays a colour over what is painted (or over nothing), so a translucent colour tints.
void Wash(Canvas& canvas, Box box, std::uint32_t argb);
// Text with a dark rim, readable on any background; `pixelHeight` 0 fits the box.
void RimmedText(Canvas& canvas, Box box, std::string_view text, std::uint32_t argb, int pixelHeight = 0);
// A rounded plate with an outline and a rimmed caption.
void Plate(Canvas& canvas, Box box, std::string_view text, std::uint32_t fill, std::uint32_t textArgb,
           int pixelHeight = 0);
// One digit ('0'..'9', '-' or '/') drawn as thick strokes filling the box, with a dark rim.
void DigitGlyph(Canvas& canvas, Box box, char digit, std::uint32_t argb);
// A five-pointed star inscribed in the box.
void StarShape(Canvas& canvas, Box box, std::uint32_t fill, std::uint32_t outline);
// An arrow pointing left (dir -1) or right (dir 1) on a round button.
void ArrowButton(Canvas& canvas, Box box, int dir, std::uint32_t fill);

}  // namespace databuilder::scene
