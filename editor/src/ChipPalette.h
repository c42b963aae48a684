#pragma once
// A chip palette: the places of a chip sheet, each with a fixed code that names a layer and
// the cell code it puts, the frame cursor and whether this palette's chip is the selection.
// Drawing belongs to the window shell; this is the state the shell shows.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <utility>
#include <vector>

#include "editor/src/MapCell.h"

namespace editor {

struct PaletteEntry {
    std::int32_t value = 1;
    std::int32_t chipX = 0;  // top-left of the chip's picture on the full-size sheet
    std::int32_t chipY = 0;
    std::int32_t layerKey = kLargeLayer;

    bool operator==(const PaletteEntry&) const = default;
};

// The layer and value of a palette code, compared unsigned: 2000 or more is LargeLayer
// (value - 2000), 1000 to 1999 BlockLayer (value - 1000), below 1000 ObjectLayer. The blank
// places 1000 and 2000 give value 0, the eraser.
std::pair<std::int32_t, std::int32_t> DecodePaletteCode(std::int32_t code);

// The built-in code tables: the palette size in client pixels, then n x n codes row by row.
std::span<const std::int32_t> Palette40Table();
std::span<const std::int32_t> Palette80Table();

// Chip sheets are this many pixels wide and high: twice a palette's size.
inline constexpr int kPaletteSheetSize = 512;

class ChipPalette {
public:
    // cell: client pixels per place (20 for the 40-pixel chips, 40 for the 80-pixel chips).
    ChipPalette(int cell, bool active);

    // Builds the places from a code table. False, leaving no places, when the table is empty
    // or short, or the sheet is not twice the table's palette size in both directions.
    bool CreateFromTable(std::span<const std::int32_t> table, int sheetWidth, int sheetHeight);

    // Selects the place under a client point: false outside the grid of places (the strip at
    // the right and bottom edge included). Traces "data : value x y key" when trace is set.
    bool SelectAt(int x, int y, ChipSelection& selection, std::ostream* trace);

    // The first place with this key and value, as ((i mod n) x 40, (i div n) x 40); (0, 0)
    // when none holds it. Callers double it for the 80-pixel sheet.
    std::pair<std::int32_t, std::int32_t> FindChip(std::int32_t layerKey, std::int32_t value) const;

    // Whether a place puts this key and value.
    bool HasPlace(std::int32_t layerKey, std::int32_t value) const;

    void SetCursor(int x, int y) { cursorX_ = x; cursorY_ = y; }
    void SetActive(bool active) { active_ = active; }

    int Cell() const { return cell_; }
    int Size() const { return size_; }
    int PlacesPerRow() const { return cell_ > 0 ? size_ / cell_ : 0; }
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    bool Active() const { return active_; }
    const std::vector<PaletteEntry>& Entries() const { return entries_; }

private:
    int cell_;
    int size_ = 256;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool active_;
    std::vector<PaletteEntry> entries_;
};

}  // namespace editor
