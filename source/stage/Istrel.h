#pragma once
// Boss Istrel (world 2), who stops time, and its knives.

#include <cstdint>

#include "source/stage/Enemy.h"

// Cannot be hurt: every 531 frames it stops time for 170. `counter` is its cycle counter and
// `timer` the magic circle's angle.
class CIstrel : public CEnemyBASE {
public:
    static constexpr int kStopAt = 360;  // the cycle counter when time stops
    static constexpr int kCycleEnd = 530;

    CIstrel() : CEnemyBASE(40, 80) {}
    // Kind 64 stays 64, any other becomes 60.
    void Init(int unused, double x, double y);
    void Update() override;
    // The boss, and during the stop the tint and the turning circle.
    void Draw() override;

    std::int32_t storedCursorX = 0;  // the cursor when time last stopped
    std::int32_t storedCursorY = 0;

private:
    void StopTime();
    void RunTime();
};

// Knives rest idle at their home until time stops; `active` is 0 idle, 2 frozen (shown,
// harmless) or 1 flying (deadly).
class CIstrelKnife : public CEnemyBASE {
public:
    static constexpr int kIdle = 0;
    static constexpr int kFlying = 1;
    static constexpr int kFrozen = 2;

    CIstrelKnife() : CEnemyBASE(40, 32) {}
    // Direction 0 leaves the knife unset and inactive.
    void Init(int knifeDirection, double x, double y);
    // A flying knife moves on; once off the map it is idle at home again.
    void Update() override;
    void Draw() override;

    std::int32_t homeX = 0;
    std::int32_t homeY = 0;
};
