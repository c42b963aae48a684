#pragma once
// Boss Brisqa (world 4), who never moves by itself: Nelet pushes it. Kinds 112 and 114 are its
// variants.

#include "source/stage/Enemy.h"

class CBrisqa : public CEnemyBASE {
public:
    CBrisqa() : CEnemyBASE(65, 78) {}
    // Kinds 112 and 114 stay, any other becomes 110.
    void Init(int unused, double x, double y);
};
