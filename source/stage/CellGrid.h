#pragma once
// Indices filed in a grid of cells by upright rectangles. A query hands back, for an area, every
// index filed in a cell under it: in increasing order and each once, merged from the cells'
// lists, which are in increasing order already. The grid covers the filed rectangles; one
// spread wider than 512 cells of 80 pixels gets wider cells.

#include <cstdint>
#include <utility>
#include <vector>

#include "source/stage/Collision.h"

class CellGrid {
public:
    // Files each index by its rectangle, the indices in increasing order; what was filed before
    // is forgotten.
    void File(const std::vector<std::pair<std::uint32_t, HitRect>>& items);

    // Appends to `out`, in increasing order and each once, every index from `from` on that is
    // filed in a cell under `area` (a superset of those whose rectangle meets it).
    void Query(const HitRect& area, std::uint32_t from, std::vector<std::uint32_t>& out) const;

private:
    // The cell range [first, last] of a span, clamped to the grid.
    static void Span(std::int64_t from, std::int64_t to, std::int64_t origin, std::int64_t size, std::int64_t count,
                     std::int64_t& first, std::int64_t& last);

    struct Run {  // a cell's entries yet to merge: entries_[next, end)
        std::uint32_t next;
        std::uint32_t end;
    };

    std::int64_t left_ = 0, top_ = 0;  // the corner of cell (0, 0)
    std::int64_t cellWidth_ = 0, cellHeight_ = 0;
    std::int64_t columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_;  // entries of cell c: entries_[cellStart_[c], cellStart_[c + 1])
    std::vector<std::uint32_t> entries_;    // by cell, each cell in increasing order
    mutable std::vector<Run> runs_;         // a query's scratch
};
