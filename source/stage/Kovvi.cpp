#include "source/stage/Kovvi.h"

CKovvi::CKovvi() : CEnemyBASE(65, 80) {
    kind = 50;
    contactClass = 50;
}

void CKovvi::Init(int code, double x, double y) {
    if (code == kSetPoint1) {
        point1X = static_cast<std::int32_t>(x);
        point1Y = static_cast<std::int32_t>(y);
        return;
    }
    if (code == kSetPoint2) {
        point2X = static_cast<std::int32_t>(x);
        point2Y = static_cast<std::int32_t>(y);
        return;
    }
    Place(x, y);
    kind = 50;
    contactClass = 50;
    width = 65;
    height = 80;
    counter = dying = 0;
    blocked = 0;  // hurt flag
    landed = 0;   // attack timer
    hp = 3;
    active = 1;
}

void CKovviIce::Init(int index, double x, double y) {
    Place(x, y);
    kind = 52;
    contactClass = 52;
    blocked = landed = moveState = hp = 0;
    active = 0;
    width = 40;
    height = 38;
    type = index;
}
