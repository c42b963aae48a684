/*
 * Builds the grid in File with a counting pass: it measures the bounding box of the filed
 * rectangles, picks cell sizes so that neither side exceeds 512 cells, counts each item into every
 * cell its rectangle spans, turns the counts into start offsets and writes the indices into the
 * single flat entries_ array. Query maps an area onto the same cells through Span, cuts each
 * cell's list down to indices from `from` on with a binary search, and merges what is left. File
 * must run before Query. After an empty File, every query returns nothing.
 */
#include "source/stage/CellGrid.h"

#include <algorithm>

namespace {

// Two chips a side: an enemy's reach covers one to four cells.
constexpr std::int64_t kCellSize = 80;
// Cells a side at most.
constexpr std::int64_t kMaxCellsPerSide = 512;

}  // namespace

// Integer division truncates toward zero, so a coordinate before origin falls in cell 0 and one
// past the far side falls in the last cell. With origin 0 and size 80, the span 100 to 170 gives
// cells 1 to 2.
void CellGrid::Span(std::int64_t from, std::int64_t to, std::int64_t origin, std::int64_t size, std::int64_t count,
                    std::int64_t& first, std::int64_t& last) {
    first = std::clamp((from - origin) / size, std::int64_t{0}, count - 1);
    last = std::clamp((to - origin) / size, std::int64_t{0}, count - 1);
}

void CellGrid::File(const std::vector<std::pair<std::uint32_t, HitRect>>& items) {
    entries_.clear();
    // With no items, zero columns make every Query return at once, and the single zero start keeps
    // cellStart_ well formed.
    if (items.empty()) {
        columns_ = rows_ = 0;
        cellStart_.assign(1, 0);
        return;
    }
    std::int64_t right = items.front().second.right, bottom = items.front().second.bottom;
    left_ = items.front().second.left;
    top_ = items.front().second.top;
    for (const auto& [index, box] : items) {
        left_ = std::min<std::int64_t>(left_, box.left);
        top_ = std::min<std::int64_t>(top_, box.top);
        right = std::max<std::int64_t>(right, box.right);
        bottom = std::max<std::int64_t>(bottom, box.bottom);
    }
    // Cell size is the larger of 80 and the extent divided by 512, rounded up. An extent of 1001
    // gives cells of 80 and 13 columns. An extent of 100001 gives cells of 196 and 511 columns.
    const auto cellsFor = [](std::int64_t extent) {
        return std::max(kCellSize, (extent + kMaxCellsPerSide - 1) / kMaxCellsPerSide);
    };
    cellWidth_ = cellsFor(right - left_ + 1);
    cellHeight_ = cellsFor(bottom - top_ + 1);
    columns_ = (right - left_) / cellWidth_ + 1;
    rows_ = (bottom - top_) / cellHeight_ + 1;

    // Count, then place: each cell's entries come out in the items' order.
    cellStart_.assign(std::size_t(columns_ * rows_ + 1), 0);
    const auto forCells = [&](const HitRect& box, auto&& use) {
        std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        Span(box.left, box.right, left_, cellWidth_, columns_, c0, c1);
        Span(box.top, box.bottom, top_, cellHeight_, rows_, r0, r1);
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c0; c <= c1; ++c) use(std::size_t(r * columns_ + c));
    };
    // Counts go one slot ahead, at cell + 1, so the prefix sum that follows turns them into each
    // cell's start.
    for (const auto& item : items) forCells(item.second, [&](std::size_t cell) { ++cellStart_[cell + 1]; });
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    entries_.resize(cellStart_.back());
    // fill holds each cell's write cursor. Items are placed in their given order, so each cell's
    // list stays increasing, which the lower_bound in Query relies on.
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (const auto& [index, box] : items)
        forCells(box, [&, index = index](std::size_t cell) { entries_[fill[cell]++] = index; });
}

void CellGrid::Query(const HitRect& area, std::uint32_t from, std::vector<std::uint32_t>& out) const {
    // Nothing is filed, or the area lies wholly outside the grid, so nothing is appended.
    if (columns_ == 0 || area.right < left_ || area.bottom < top_ ||
        std::int64_t{area.left} >= left_ + columns_ * cellWidth_ ||
        std::int64_t{area.top} >= top_ + rows_ * cellHeight_)
        return;
    std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    Span(area.left, area.right, left_, cellWidth_, columns_, c0, c1);
    Span(area.top, area.bottom, top_, cellHeight_, rows_, r0, r1);
    runs_.clear();
    for (std::int64_t r = r0; r <= r1; ++r) {
        for (std::int64_t c = c0; c <= c1; ++c) {
            const std::size_t cell = std::size_t(r * columns_ + c);
            const auto begin = entries_.begin() + cellStart_[cell], end = entries_.begin() + cellStart_[cell + 1];
            // Skips the entries below `from`. A cell with nothing left adds no run.
            const auto first = std::lower_bound(begin, end, from);
            if (first != end) runs_.push_back({std::uint32_t(first - entries_.begin()), cellStart_[cell + 1]});
        }
    }
    // A single run is already increasing and holds each index once, so it is copied without the
    // heap.
    if (runs_.size() == 1) {
        out.insert(out.end(), entries_.begin() + runs_[0].next, entries_.begin() + runs_[0].end);
        return;
    }
    // A heap of the runs by their next entry, the smallest on top; an index filed in several
    // cells comes up once from each, one after another.
    const auto later = [this](const Run& a, const Run& b) { return entries_[a.next] > entries_[b.next]; };
    std::make_heap(runs_.begin(), runs_.end(), later);
    const std::size_t first = out.size();
    while (!runs_.empty()) {
        std::pop_heap(runs_.begin(), runs_.end(), later);
        Run& run = runs_.back();
        const std::uint32_t index = entries_[run.next];
        // Compared only against what this call appended, so the indices already in `out` are never
        // merged away.
        if (out.size() == first || out.back() != index) out.push_back(index);
        if (++run.next == run.end)
            runs_.pop_back();
        else
            std::push_heap(runs_.begin(), runs_.end(), later);
    }
}
