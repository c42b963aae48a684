#pragma once
// The code tag the map view draws over every chip: the layer's letter and the cell's own code
// ("L21", "B7", "O100") in a small pixel font on a light box in the chip's top-left corner.
// The view draws it rather than the chip sheet, so a code without a palette place is tagged
// too, and the 40-pixel sheet stays free of text its half-size palette could not show.

#include <cstdint>
#include <string>

#include "editor/src/MapCell.h"
#include "editor/src/Surface.h"

namespace editor {

// "L", "B" or "O" and the decimal code.
std::string CodeTagText(LayerKey key, std::int32_t value);

// Draws the tag of `text` over the chip of `size` pixels (40 or 80) whose top-left corner is
// (x, y). The box covers at least the chip's top-left 3/4 x 1/4 (where the 80-pixel sheet
// draws its own tag) and widens for a long code, but never past the chip's last column but one.
void DrawCodeTag(Surface& surface, int x, int y, int size, const std::string& text);

}  // namespace editor
