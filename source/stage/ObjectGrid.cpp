#include "source/stage/ObjectGrid.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "source/stage/StageConstants.h"

namespace {

namespace K = ObjectKind;

// Two chips a side: an enemy's reach covers one to four cells.
constexpr std::int64_t kCellSize = 80;
// Cells a side at most; objects spread wider get wider cells.
constexpr std::int64_t kMaxCellsPerSide = 512;

bool MovesDuringPlay(int kind) { return kind == K::ExtendingBlock || kind == K::Creature || kind == K::Bridge; }

struct Filing {
    unsigned version = 0;
    bool filed = false;
    std::int64_t left = 0, top = 0;  // the corner of cell (0, 0)
    std::int64_t cellWidth = kCellSize, cellHeight = kCellSize;
    std::int64_t columns = 0, rows = 0;
    std::vector<std::uint32_t> cellStart;  // objects of cell c: entries[cellStart[c], cellStart[c + 1])
    std::vector<std::uint32_t> entries;    // by cell, each cell in list order
    std::vector<std::uint32_t> always;     // in list order
    std::vector<std::uint32_t> seen;       // the query that last took an object, against duplicates
    std::uint32_t query = 0;

    // The cell range [first, last] of a span, clamped to the grid.
    static void Span(std::int64_t from, std::int64_t to, std::int64_t origin, std::int64_t size, std::int64_t count,
                     std::int64_t& first, std::int64_t& last) {
        first = std::clamp((from - origin) / size, std::int64_t{0}, count - 1);
        last = std::clamp((to - origin) / size, std::int64_t{0}, count - 1);
    }

    void File();
};

Filing& TheFiling() {
    static Filing filing;
    return filing;
}

void Filing::File() {
    const auto& objects = GameWorld::objects;
    version = GameWorld::objectsVersion;
    filed = true;
    always.clear();
    entries.clear();
    seen.assign(objects.size(), 0);
    query = 0;

    std::vector<HitRect> boxes(objects.size());
    std::int64_t right = 0, bottom = 0;
    bool any = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (MovesDuringPlay(objects[i]->kind)) {
            always.push_back(std::uint32_t(i));
            continue;
        }
        boxes[i] = HitResult::ObjectReach(*objects[i]);
        if (!any) {
            left = boxes[i].left;
            top = boxes[i].top;
            right = boxes[i].right;
            bottom = boxes[i].bottom;
            any = true;
        }
        left = std::min<std::int64_t>(left, boxes[i].left);
        top = std::min<std::int64_t>(top, boxes[i].top);
        right = std::max<std::int64_t>(right, boxes[i].right);
        bottom = std::max<std::int64_t>(bottom, boxes[i].bottom);
    }
    if (!any) {
        columns = rows = 0;
        cellStart.assign(1, 0);
        return;
    }
    const auto cellsFor = [](std::int64_t extent) {
        return std::max(kCellSize, (extent + kMaxCellsPerSide - 1) / kMaxCellsPerSide);
    };
    cellWidth = cellsFor(right - left + 1);
    cellHeight = cellsFor(bottom - top + 1);
    columns = (right - left) / cellWidth + 1;
    rows = (bottom - top) / cellHeight + 1;

    // Count, then place: each cell's entries come out in list order.
    cellStart.assign(std::size_t(columns * rows + 1), 0);
    const auto forCells = [&](const HitRect& box, auto&& use) {
        std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        Span(box.left, box.right, left, cellWidth, columns, c0, c1);
        Span(box.top, box.bottom, top, cellHeight, rows, r0, r1);
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c0; c <= c1; ++c) use(std::size_t(r * columns + c));
    };
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!MovesDuringPlay(objects[i]->kind)) forCells(boxes[i], [&](std::size_t cell) { ++cellStart[cell + 1]; });
    for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    entries.resize(cellStart.back());
    std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (!MovesDuringPlay(objects[i]->kind))
            forCells(boxes[i], [&](std::size_t cell) { entries[fill[cell]++] = std::uint32_t(i); });
}

}  // namespace

void ObjectGrid::Candidates(const HitRect& reach, std::uint32_t from, std::vector<std::uint32_t>& out) {
    Filing& g = TheFiling();
    if (!g.filed || g.version != GameWorld::objectsVersion || g.seen.size() != GameWorld::objects.size()) g.File();
    if (++g.query == 0) {  // wrapped: forget every earlier query
        std::fill(g.seen.begin(), g.seen.end(), 0);
        g.query = 1;
    }
    const std::size_t first = out.size();
    for (std::uint32_t index : g.always)
        if (index >= from) out.push_back(index);
    if (g.columns > 0 && reach.right >= g.left && reach.bottom >= g.top &&
        std::int64_t{reach.left} < g.left + g.columns * g.cellWidth &&
        std::int64_t{reach.top} < g.top + g.rows * g.cellHeight) {
        std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        Filing::Span(reach.left, reach.right, g.left, g.cellWidth, g.columns, c0, c1);
        Filing::Span(reach.top, reach.bottom, g.top, g.cellHeight, g.rows, r0, r1);
        for (std::int64_t r = r0; r <= r1; ++r) {
            for (std::int64_t c = c0; c <= c1; ++c) {
                const std::size_t cell = std::size_t(r * g.columns + c);
                for (std::uint32_t e = g.cellStart[cell]; e < g.cellStart[cell + 1]; ++e) {
                    const std::uint32_t index = g.entries[e];
                    if (index < from || g.seen[index] == g.query) continue;
                    g.seen[index] = g.query;
                    out.push_back(index);
                }
            }
        }
    }
    std::sort(out.begin() + std::ptrdiff_t(first), out.end());
}
