#pragma once
// The enemies by where they stand, for the extending blocks' push. The objects' updates of a
// play frame move no enemy but through those pushes, so while a Pass over them lives the
// enemies are filed once, at its first push, by their push boxes grown by a margin, and each
// push visits only the enemies filed near its block. An enemy pushed out of its margin is
// visited by every later push of the pass, and so is one added during it. Outside a pass every
// enemy is visited.

#include <cstdint>
#include <vector>

#include "source/stage/Collision.h"
#include "source/stage/GameWorld.h"

class EnemyGrid {
public:
    // The objects' updates of one frame.
    class Pass {
    public:
        Pass();
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };

    // Calls visit(enemy), in list order, for every enemy whose push box
    // (HitResult::EnemyPushBox) may meet `area`: a superset of those whose box does.
    template <class Visit>
    static void VisitEnemiesNear(const HitRect& area, Visit&& visit);

private:
    // The indices of the enemies to visit for `area`, in increasing order.
    static void Candidates(const HitRect& area, std::vector<std::uint32_t>& out);
    // Called after each visit: the enemy is watched for a push out of its margin.
    static void Visited(std::uint32_t index);
};

template <class Visit>
void EnemyGrid::VisitEnemiesNear(const HitRect& area, Visit&& visit) {
    std::vector<std::uint32_t> candidates;
    Candidates(area, candidates);
    for (const std::uint32_t index : candidates) {
        visit(*GameWorld::enemies[index]);
        Visited(index);
    }
}
