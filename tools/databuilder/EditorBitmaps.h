#pragma once
// The editor's three pictures: the 40-pixel and 80-pixel chip sheets laid out as its palettes
// place their codes, and the view background with the editor's help text.

#include <filesystem>

#include "kit/render/Picture.h"
#include "tools/databuilder/DataBuilder.h"

namespace databuilder {

// 512 x 512 sheets whose places (40 or 80 pixels, row by row) show the chips of the palette
// codes at those places, cut from the game's own chip and character art; black is empty
// (the editor keys black out), and no drawn pixel is black.
kit::Picture EditorSmallChipSheet();
kit::Picture EditorLargeChipSheet();
// 640 x 480: the view's background with the help text between the grid lines.
kit::Picture EditorViewBackground();

// Writes the three pictures as PNG files into out's root (the editor's program folder).
void BuildEditorBitmaps(Output& out);

}  // namespace databuilder
