#include "editor/src/MapView.h"

#include <cstdint>
#include <utility>

#include "editor/src/CodeTags.h"

namespace editor {
namespace {

// A chip picture of `size` pixels from the sheet and the tag of the cell's own code. A code
// without a palette place has place (0, 0)'s picture, where loading put it.
void DrawChip(Surface& backBuffer, int x, int y, const Surface& sheet, LayerKey key, const MapCell& cell, int size) {
    BlitColorKey(backBuffer, x, y, sheet, cell.chipX, cell.chipY, cell.chipX + size, cell.chipY + size);
    DrawCodeTag(backBuffer, x, y, size, CodeTagText(key, cell.value));
}

}  // namespace

void RenderMapView(const MapDocument& document, const EditorSheets& sheets, Surface& backBuffer) {
    backBuffer.Clear(0);
    BlitColorKey(backBuffer, 0, 0, sheets.background, 0, 0, kViewWidth, kViewHeight);

    const auto [columns, rows] = document.GetCellCount();
    const auto& large = document.Layer(kLargeLayer);
    const auto& blocks = document.Layer(kBlockLayer);
    const auto& objects = document.Layer(kObjectLayer);
    const std::size_t cells = large.size();
    for (std::size_t i = 0; i < cells && i < blocks.size() && i < objects.size(); ++i) {
        const int x = (static_cast<int>(i) % columns - document.ScrollColumn()) * 40;
        const int y = (static_cast<int>(i) / columns - document.ScrollRow()) * 40;
        // The column left of the view and the row above it take part too: their large chips
        // reach into the view.
        if (static_cast<unsigned>(x + 40) > 679u || static_cast<unsigned>(y + 40) > 519u) continue;
        if (large[i].value != 0) {
            DrawChip(backBuffer, x, y, sheets.large, kLargeLayer, large[i], 80);
        }
        for (const auto& [key, cell] : {std::pair{kBlockLayer, &blocks[i]}, std::pair{kObjectLayer, &objects[i]}}) {
            if (cell->value == 0) continue;
            DrawChip(backBuffer, x, y, sheets.small, key, *cell, 40);
        }
    }

    // The grid stays put while the view scrolls.
    for (int column = 0; column <= columns; ++column) {
        DrawLine(backBuffer, column * 40, 0, column * 40, document.MapHeight(), 2, 0, 255, 0);
    }
    for (int row = 0; row <= rows; ++row) {
        DrawLine(backBuffer, 0, row * 40, document.MapWidth(), row * 40, 2, 0, 255, 0);
    }

    if (document.ScrollColumn() == 0) DrawLine(backBuffer, 0, 0, 0, kViewHeight, 4, 255, 0, 0);
    if (document.ScrollRow() == 0) DrawLine(backBuffer, 0, 0, kViewWidth, 0, 4, 255, 0, 0);
    if (columns == document.ScrollColumn() + kViewColumns) {
        DrawLine(backBuffer, kViewWidth, 0, kViewWidth, kViewHeight, 4, 255, 0, 0);
    }
    if (rows == document.ScrollRow() + kViewRows) {
        DrawLine(backBuffer, 0, kViewHeight, kViewWidth, kViewHeight, 4, 255, 0, 0);
    }
}

void RenderPalette(const ChipPalette& palette, const Surface& sheet, Surface& backBuffer) {
    backBuffer.Clear(0);
    BlitColorKey(backBuffer, 0, 0, sheet, 0, 0, sheet.Width(), sheet.Height());
    if (!palette.Active() || palette.Size() <= 0) return;
    // The frame's corners on the full-size picture, in single precision as the palette
    // scales them.
    const float scaleX = static_cast<float>(sheet.Width()) / static_cast<float>(palette.Size());
    const float scaleY = static_cast<float>(sheet.Height()) / static_cast<float>(palette.Size());
    const int left = static_cast<int>(static_cast<float>(palette.CursorX()) * scaleX);
    const int top = static_cast<int>(static_cast<float>(palette.CursorY()) * scaleY);
    const int right = static_cast<int>(static_cast<float>(palette.CursorX() + palette.Cell()) * scaleX);
    const int bottom = static_cast<int>(static_cast<float>(palette.CursorY() + palette.Cell()) * scaleY);
    DrawLine(backBuffer, left, top, right, top, 4, 0, 255, 0);
    DrawLine(backBuffer, left, top, left, bottom, 4, 0, 255, 0);
    DrawLine(backBuffer, right, top, right, bottom, 4, 0, 255, 0);
    DrawLine(backBuffer, left, bottom, right, bottom, 4, 0, 255, 0);
}

}  // namespace editor
