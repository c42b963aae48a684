#pragma once
// Boss Yarrik (world 3), who shows and hides its blocks. Kind 82 is its variant.

#include "source/stage/Enemy.h"

class CYarrik : public CEnemyBASE {
public:
    CYarrik() : CEnemyBASE(65, 78) {}
    // Kind 82 stays 82, any other becomes 80.
    void Init(int unused, double x, double y);
};
