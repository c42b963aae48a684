/*
 * Turns a built-in code table into a grid of palette places and answers lookups on it.
 * CreateFromTable fills entries_ row by row with each place's layer, value and sheet position.
 * SelectAt maps a client point to a place, copies that place into the selection and moves the
 * cursor. FindChip and HasPlace search the entries by layer and value. Until CreateFromTable
 * succeeds, entries_ is empty and every lookup misses.
 */
#include "editor/src/ChipPalette.h"

#include <algorithm>
#include <ostream>

namespace editor {

std::pair<std::int32_t, std::int32_t> DecodePaletteCode(std::int32_t code) {
    // A negative code turns into a huge unsigned value and so lands in LargeLayer: -1 becomes
    // 4294967295 and decodes to value -2001.
    const auto unsignedCode = static_cast<std::uint32_t>(code);
    if (unsignedCode >= 2000) {
        return {kLargeLayer, static_cast<std::int32_t>(unsignedCode - 2000)};
    }
    // Here code is 1000 to 1999, so the value is 0 to 999.
    if (unsignedCode >= 1000) return {kBlockLayer, code - 1000};
    return {kObjectLayer, code};
}

ChipPalette::ChipPalette(int cell, bool active) : cell_(cell), active_(active) {}

bool ChipPalette::CreateFromTable(std::span<const std::int32_t> table, int sheetWidth,
                                  int sheetHeight) {
    entries_.clear();
    // A cell of zero or less would divide by zero below.
    if (table.empty() || cell_ <= 0) return false;
    const std::int32_t size = table[0];
    // Bounding the size keeps size * 2 and the count of places small.
    if (size <= 0 || size > kPaletteSheetSize * 4) return false;
    // Example: a size of 256 needs a sheet of exactly 512 x 512.
    if (size * 2 != sheetWidth || size * 2 != sheetHeight) return false;
    // Integer division: with size 256 and cell 20, n is 12, giving 144 places and a 16-pixel strip
    // with no places at the right and bottom. Cell 40 gives 6 places per row.
    const int n = size / cell_;
    const auto places = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    // Codes after the first n x n are ignored.
    if (table.size() < 1 + places) return false;

    // size_ changes only on success; a failed build clears entries_ but keeps the old size.
    size_ = size;
    entries_.reserve(places);
    for (std::size_t i = 0; i < places; ++i) {
        const auto [layerKey, value] = DecodePaletteCode(table[1 + i]);
        const int column = static_cast<int>(i % static_cast<std::size_t>(n));
        const int row = static_cast<int>(i / static_cast<std::size_t>(n));
        // Sheet positions are doubled because the sheet is twice the client size: place (3, 2)
        // with cell 20 has its chip at (120, 80).
        entries_.push_back({value, column * cell_ * 2, row * cell_ * 2, layerKey});
    }
    return true;
}

bool ChipPalette::SelectAt(int x, int y, ChipSelection& selection, std::ostream* trace) {
    const int n = PlacesPerRow();
    // last is the grid's last pixel: 239 for cell 20 and n 12.
    const int last = cell_ * n - 1;
    if (x < 0 || y < 0 || x > last || y > last) return false;
    const int column = x / cell_;
    const int row = y / cell_;
    const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(column);
    // Guards the case where entries_ holds fewer places than the grid, such as after a failed
    // build.
    if (index >= entries_.size()) return false;

    const PaletteEntry& entry = entries_[index];
    selection = {entry.value, entry.chipX, entry.chipY, entry.layerKey};
    if (trace != nullptr) {
        *trace << "data : " << entry.value << ' ' << entry.chipX << ' ' << entry.chipY << ' '
               << entry.layerKey << '\n';
    }
    // The cursor is the place's top-left corner in client pixels.
    cursorX_ = cell_ * column;
    cursorY_ = cell_ * row;
    return true;
}

std::pair<std::int32_t, std::int32_t> ChipPalette::FindChip(std::int32_t layerKey,
                                                            std::int32_t value) const {
    const int n = PlacesPerRow();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const PaletteEntry& entry = entries_[i];
        if (entry.layerKey == layerKey && entry.value == value) {
            // Steps of 40 suit both palettes. For cell 20 this equals the stored chipX, and for
            // cell 40 it is half of it, which ChipOf doubles.
            return {static_cast<std::int32_t>(i % static_cast<std::size_t>(n)) * 40,
                    static_cast<std::int32_t>(i / static_cast<std::size_t>(n)) * 40};
        }
    }
    // (0, 0) is also the first place's position, so HasPlace is what tells a miss from a hit.
    return {0, 0};
}

bool ChipPalette::HasPlace(std::int32_t layerKey, std::int32_t value) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const PaletteEntry& entry) {
        return entry.layerKey == layerKey && entry.value == value;
    });
}

}  // namespace editor
