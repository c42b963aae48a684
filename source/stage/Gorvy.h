#pragma once
// Boss Gorvy (world 6), hurt through its crystals. Kind 132 is its variant, kind 134 the final
// battle.

#include "source/stage/Enemy.h"

class CGorvy : public CEnemyBASE {
public:
    CGorvy() : CEnemyBASE(65, 80) {}
    // Kinds 132 and 134 stay, any other becomes 130.
    void Init(int unused, double x, double y);
};
