#pragma once
// The editor's three pictures: the 40-pixel and 80-pixel chip sheets laid out as its palettes
// place their codes, and the view background with the editor's help text.

#include <cstdint>
#include <filesystem>

#include "kit/render/Picture.h"
#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

// 512 x 512 sheets whose places (40 or 80 pixels, row by row) show the chips of the palette
// codes at those places, cut from the game's own chip and character art; black is empty
// (the editor keys black out), and no drawn pixel is black. The 80-pixel chips carry their
// code (such as "L61") on a tag in their top-left corner, 3/4 of the chip wide and 1/4 high,
// which their half-size palette shows legibly; the 40-pixel chips carry none, as their
// palette would halve it past reading (the editor's map view tags every chip itself).
kit::Picture EditorSmallChipSheet();
kit::Picture EditorLargeChipSheet();
// The paper of those tags.
inline constexpr std::uint32_t kCodeTagPaper = 0xFFFAFAF5u;
// 640 x 480: the view's background with the help text between the grid lines.
kit::Picture EditorViewBackground();

// Writes the three pictures as PNG files into out's root (the editor's program folder).
void BuildEditorBitmaps(Output& out);

}  // namespace databuilder
