#pragma once
// Painters shared by the stage-play sheets: a sheet under construction that records the
// rectangles the game draws from it, flat chips, and simple outlined figures whose poses
// differ frame by frame so an animation reads at a glance.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuilder/Canvas.h"
#include "tools/databuilder/Sheets.h"

namespace databuilder {

// Kept apart from the scene sheets' painters, whose names overlap.
namespace stage {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a = 255) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

constexpr std::uint32_t Lighten(std::uint32_t argb) {
    std::uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) out |= ((((argb >> shift) & 0xFF) + 255) / 2) << shift;
    return out;
}

constexpr std::uint32_t Darken(std::uint32_t argb) {
    std::uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) out |= (((argb >> shift) & 0xFF) * 3 / 5) << shift;
    return out;
}

constexpr std::uint32_t WithAlpha(std::uint32_t argb, std::uint32_t alpha) {
    return (argb & 0x00FFFFFFu) | (alpha << 24);
}

inline constexpr std::uint32_t kInk = Rgb(24, 20, 28);
inline constexpr std::uint32_t kWhite = Rgb(250, 250, 245);

// A sheet being painted, with the rectangles the game reads from it.
class SheetPainter {
public:
    SheetPainter(int width, int height) : canvas_(width, height) {}

    Canvas& Paint() { return canvas_; }
    // Records a rectangle that the game draws from, under a label for the contact sheet.
    void Rect(int x, int y, int w, int h, std::string label);
    SheetArt Finish(std::string file, std::string entry, bool packed);

private:
    Canvas canvas_;
    std::vector<SheetRect> rects_;
};

// The game's sheets carry no text: kinds differ by colour, outline and the marks drawn on them
// (the contact sheet and the editor's palettes add their own labels).
// A solid chip: filled, outlined, with a light top edge and a dark bottom edge.
void PaintChip(Canvas& c, int x, int y, int w, int h, std::uint32_t fill);
// A chip that is switched off: a dashed outline in its colour over a faint fill.
void PaintGhostChip(Canvas& c, int x, int y, int w, int h, std::uint32_t colour);

// The colours of a figure.
struct FigureLook {
    std::uint32_t body;
    std::uint32_t skin;
    std::uint32_t hair;
};

enum class Arms { Swing, Up, Out, Wave, Hold, Throw };
enum class Face { Plain, Happy, Surprised };

// How a figure stands in one frame. facing: 1 right, -1 left; step 0..2 moves the legs.
struct Pose {
    int facing = 1;
    int step = 0;
    Arms arms = Arms::Swing;
    bool dead = false;
    bool hurt = false;
    Face face = Face::Plain;
};

// A figure filling the cell: head, body, arms and legs as outlined flat shapes.
void PaintFigure(Canvas& c, int x, int y, int w, int h, const FigureLook& look, const Pose& pose);

}  // namespace stage

// The chip sheets.
SheetArt MapChipLArt();
SheetArt MapChipSArt();

}  // namespace databuilder
