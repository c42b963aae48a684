#pragma once
// Drawing the map view: the 16 x 12 cells at the scroll position over the view background,
// large chips first, then blocks and objects, each with its code tag, the grid and the red
// edges of the map.

#include "editor/src/MapDocument.h"
#include "editor/src/Surface.h"

namespace editor {

inline constexpr int kViewWidth = 640;
inline constexpr int kViewHeight = 480;

// The three pictures the editor loads: 40-pixel chips, 80-pixel chips, the view background.
struct EditorSheets {
    Surface small;
    Surface large;
    Surface background;
};

// Draws the view of the document into a 640 x 480 back buffer.
void RenderMapView(const MapDocument& document, const EditorSheets& sheets, Surface& backBuffer);

// Draws a palette at full sheet size (its sheet, and the green frame of the selected place
// while it is active) into a back buffer of the sheet's size; the window shows it halved.
void RenderPalette(const ChipPalette& palette, const Surface& sheet, Surface& backBuffer);

}  // namespace editor
