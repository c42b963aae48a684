#include "source/stage/Istrel.h"

void CIstrel::Init(int, double x, double y) {
    Place(x, y);
    if (kind != 64) kind = 60;
    contactClass = kind;
    width = 40;
    height = 80;
    counter = timer = dying = blocked = landed = 0;
    hp = 1;
    active = 1;
    storedCursorX = storedCursorY = 0;
}

void CIstrelKnife::Init(int knifeDirection, double x, double y) {
    if (knifeDirection == 0) {
        active = 0;
        return;
    }
    direction = knifeDirection;
    homeX = static_cast<std::int32_t>(x);
    homeY = static_cast<std::int32_t>(y);
    Place(x, y);
    active = 0;
    kind = 62;
    contactClass = 62;
    walkSpeed = vSpeed = 4.0f;
    if (knifeDirection == 6 || knifeDirection == 4) {
        vx = knifeDirection == 6 ? 4.0f : -4.0f;
        vy = 0.0f;
        width = 40;
        height = 32;
    } else {
        vx = 0.0f;
        vy = knifeDirection == 8 ? -4.0f : 4.0f;
        width = 32;
        height = 40;
    }
}
