#pragma once
// Boss Kovvi (world 1), who teleports between two points after a hit, and its ice.

#include <cstdint>

#include "source/stage/Enemy.h"

// Uses three base fields of its own: `blocked` is the hurt flag (a hit was taken and the
// teleport is pending), `landed` the attack timer and `counter` the teleport countdown.
class CKovvi : public CEnemyBASE {
public:
    static constexpr int kSetPoint1 = 99;
    static constexpr int kSetPoint2 = 100;
    static constexpr int kAttackPeriod = 300;  // frames from one conjured ice to the next
    static constexpr int kThrowAt = 250;       // the attack timer's value when the ice flies
    static constexpr int kHurtFrames = 60;

    CKovvi();
    // Code 99 stores teleport point 1, code 100 point 2; any other code places the boss
    // (a boss created with kind 54 becomes kind 50).
    void Init(int code, double x, double y);
    void Update() override;
    void Draw() override;

    std::int32_t point1X = 0;
    std::int32_t point1Y = 0;
    std::int32_t point2X = 0;
    std::int32_t point2Y = 0;

private:
    void ConjureIce();
    void ThrowHeldIce();
};

// `blocked` is its held flag: it sits beside Kovvi until thrown. An inactive ice is free to be
// conjured again.
class CKovviIce : public CEnemyBASE {
public:
    CKovviIce() : CEnemyBASE(40, 38) {}
    void Init(int index, double x, double y);
    // Thrown, it falls straight down through the air and slides left on the ground, until a
    // wall or the map's edge switches it off.
    void Update() override;
    void Draw() override;
};
