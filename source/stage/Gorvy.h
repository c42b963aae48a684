#pragma once
// Boss Gorvy (world 6), hurt through its crystals. Kind 132 is its variant, kind 134 the final
// battle.
//
// Kinds 130 and 132 never move: the crystals of their map take their hit points. Kind 134
// falls whenever nothing holds it and is beaten when it lands in lava. A beaten Gorvy rises off
// the top of the map.

#include "source/stage/Enemy.h"

class CGorvy : public CEnemyBASE {
public:
    CGorvy() : CEnemyBASE(65, 80) {}
    // Kinds 132 and 134 stay, any other becomes 130.
    void Init(int unused, double x, double y);

    void Update() override;
    void Draw() override;

private:
    // Gravity and the lava of the final battle (kind 134).
    void Fall();
    // Lava under the final battle's Gorvy: the stage's knock-out.
    void KnockOut();
};
