#pragma once
// The enemies' broad phase over the map objects. A grid of cells holds every object by the
// rectangle that holds every reach its enemy tests may use from the filing on
// (CBase_Object::ReachFromNowOn: an extending block by its whole rise, a rising creature up to
// where it stops, the bridge by its span); an enemy's test then visits only the objects filed
// in the cells under its own reach, in list order, so that every result and the order in which
// results are applied stay those of a walk over the whole list.
//
// The grid is filed again when the list changes (GameWorld::objectsVersion).

#include <cstdint>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"

class ObjectGrid {
public:
    // Appends to `out`, in increasing order, the index of every object from `from` on whose
    // reach may meet `reach`: a superset of those that do.
    static void Candidates(const HitRect& reach, std::uint32_t from, std::vector<std::uint32_t>& out);

    // Calls visit(object) for every live object (state above 0 when its turn comes) whose enemy
    // test with `enemy` may do more than clear the record, in list order, until visit returns
    // false. A visit that moves the enemy narrows the rest of the walk to its new reach.
    template <class Visit>
    static void VisitObjectsInReach(CEnemyBASE& enemy, Visit&& visit);
};

template <class Visit>
void ObjectGrid::VisitObjectsInReach(CEnemyBASE& enemy, Visit&& visit) {
    HitRect reach = HitResult::EnemyObjectReach(enemy);
    std::vector<std::uint32_t> candidates;
    Candidates(reach, 0, candidates);
    std::size_t next = 0;
    while (next < candidates.size()) {
        const std::uint32_t index = candidates[next++];
        CBase_Object& object = *GameWorld::objects[index];
        if (object.state <= 0) continue;
        if (!visit(object)) return;
        const HitRect now = HitResult::EnemyObjectReach(enemy);
        if (now.left != reach.left || now.top != reach.top || now.right != reach.right || now.bottom != reach.bottom) {
            reach = now;
            candidates.clear();
            Candidates(reach, index + 1, candidates);
            next = 0;
        }
    }
}
