#pragma once
// Boss Istrel (world 2), who stops time, and its knives.

#include <cstdint>

#include "source/stage/Enemy.h"

class CIstrel : public CEnemyBASE {
public:
    CIstrel() : CEnemyBASE(40, 80) {}
    // Kind 64 stays 64, any other becomes 60.
    void Init(int unused, double x, double y);

    std::int32_t storedCursorX = 0;  // the cursor when time last stopped
    std::int32_t storedCursorY = 0;
};

// Knives rest inactive at their home until the boss throws them.
class CIstrelKnife : public CEnemyBASE {
public:
    CIstrelKnife() : CEnemyBASE(40, 32) {}
    // Direction 0 leaves the knife unset and inactive.
    void Init(int knifeDirection, double x, double y);

    std::int32_t homeX = 0;
    std::int32_t homeY = 0;
};
