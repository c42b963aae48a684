/*
 * Answers the enemies' broad-phase queries from one CellGrid, built lazily and keyed by each
 * object's index in GameWorld::objects. The grid is filed again just before a query when it has
 * never been filed, when GameWorld::objectsVersion has moved, or when the object count differs
 * from the count at filing.
 */
#include "source/stage/ObjectGrid.h"

#include <utility>

#include "source/stage/CellGrid.h"

namespace {

struct Filing {
    bool filed = false;
    unsigned version = 0;
    std::size_t count = 0;
    CellGrid grid;

    void File() {
        const auto& objects = GameWorld::objects;
        std::vector<std::pair<std::uint32_t, HitRect>> items;
        items.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i)
            items.emplace_back(std::uint32_t(i), objects[i]->ReachFromNowOn());
        grid.File(items);
        filed = true;
        version = GameWorld::objectsVersion;
        count = objects.size();
    }
};

Filing& TheFiling() {
    static Filing filing;
    return filing;
}

}  // namespace

void ObjectGrid::Candidates(const HitRect& reach, std::uint32_t from, std::vector<std::uint32_t>& out) {
    Filing& filing = TheFiling();
    // The count check also refiles when the list's length changes without a version change.
    if (!filing.filed || filing.version != GameWorld::objectsVersion || filing.count != GameWorld::objects.size())
        filing.File();
    filing.grid.Query(reach, from, out);
}
