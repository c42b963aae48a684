#pragma once
// Boss Kovvi (world 1), who teleports between two points after a hit, and its ice.

#include <cstdint>

#include "source/stage/Enemy.h"

class CKovvi : public CEnemyBASE {
public:
    static constexpr int kSetPoint1 = 99;
    static constexpr int kSetPoint2 = 100;

    CKovvi();
    // Code 99 stores teleport point 1, code 100 point 2; any other code places the boss
    // (a boss created with kind 54 becomes kind 50).
    void Init(int code, double x, double y);

    std::int32_t point1X = 0;
    std::int32_t point1Y = 0;
    std::int32_t point2X = 0;
    std::int32_t point2Y = 0;
};

class CKovviIce : public CEnemyBASE {
public:
    CKovviIce() : CEnemyBASE(40, 38) {}
    void Init(int index, double x, double y);
};
