/*
 * Keeps the state behind EnemyGrid in one function-local PassState. A Pass opens it. The first
 * Candidates call of the pass files every enemy's margin box in a CellGrid, and later calls reuse
 * that filing. Each query returns the grid's hits merged with the loose list and with the enemies
 * appended since filing. Visited adds to loose any filed enemy whose push box has left its margin.
 */
#include "source/stage/EnemyGrid.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>
#include <utility>

#include "source/stage/CellGrid.h"

namespace {

// Pixels above and below a filed push box: a push moves an enemy 1 to 3 pixels up or down.
constexpr int kMargin = 8;

// The sum is widened and clamped, so a box edge near the int limits saturates instead of
// overflowing: INT_MAX - 3 grown by 8 gives INT_MAX.
int Grown(int value, int by) {
    const long long grown = static_cast<long long>(value) + by;
    return int(std::clamp<long long>(grown, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The push box, upright.
HitRect UprightPushBox(const CEnemyBASE& enemy) {
    const HitRect box = HitResult::EnemyPushBox(enemy);
    return Hull(box, box);
}

bool Inside(const HitRect& inner, const HitRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

struct PassState {
    bool open = false;
    bool filed = false;
    std::size_t filedCount = 0;        // enemies filed; those added later are visited always
    std::vector<HitRect> margins;      // each filed enemy's push box grown by the margin
    std::vector<std::uint32_t> loose;  // those pushed out of their margin, in increasing order
    CellGrid grid;
    std::vector<std::uint32_t> near;  // a query's scratch

    void File() {
        const auto& enemies = GameWorld::enemies;
        filedCount = enemies.size();
        margins.resize(filedCount);
        loose.clear();
        std::vector<std::pair<std::uint32_t, HitRect>> items;
        items.reserve(filedCount);
        for (std::size_t i = 0; i < filedCount; ++i) {
            HitRect box = UprightPushBox(*enemies[i]);
            box.top = Grown(box.top, -kMargin);
            box.bottom = Grown(box.bottom, kMargin);
            margins[i] = box;
            items.emplace_back(std::uint32_t(i), box);
        }
        grid.File(items);
        filed = true;
    }
};

PassState& State() {
    static PassState state;
    return state;
}

}  // namespace

EnemyGrid::Pass::Pass() {
    // The filed flag is cleared so that each pass files afresh at its first query, not from a
    // previous pass's positions.
    State().open = true;
    State().filed = false;
}

EnemyGrid::Pass::~Pass() {
    State().open = false;
    State().filed = false;
}

void EnemyGrid::Candidates(const HitRect& area, std::vector<std::uint32_t>& out) {
    PassState& state = State();
    const std::size_t count = GameWorld::enemies.size();
    if (!state.open) {
        out.resize(count);
        std::iota(out.begin(), out.end(), std::uint32_t{0});
        return;
    }
    // A list shorter than at filing means the filed indices are stale, so the pass files again.
    if (!state.filed || count < state.filedCount) state.File();
    state.near.clear();
    state.grid.Query(area, 0, state.near);
    // set_union needs both ranges in increasing order and keeps one copy of an index found in
    // both; the result is appended after whatever out already holds.
    std::set_union(state.near.begin(), state.near.end(), state.loose.begin(), state.loose.end(),
                   std::back_inserter(out));
    // Indices past filedCount are larger than any filed one, so the output stays in increasing
    // order.
    for (std::size_t i = state.filedCount; i < count; ++i) out.push_back(std::uint32_t(i));
}

void EnemyGrid::Visited(std::uint32_t index) {
    PassState& state = State();
    // Enemies appended after filing are already returned by every query, so they need no watching.
    if (!state.open || index >= state.filedCount) return;
    // lower_bound keeps loose sorted and skips an index that is already there.
    const auto at = std::lower_bound(state.loose.begin(), state.loose.end(), index);
    if (at != state.loose.end() && *at == index) return;
    if (Inside(UprightPushBox(*GameWorld::enemies[index]), state.margins[index])) return;
    state.loose.insert(at, index);
}
