#include "source/stage/Sorvin.h"

void CSorvinObj::Init(int sorvinType, double x, double y) {
    Place(x, y);
    kind = 40;
    width = 40;
    height = 78;
    walkSpeed = 0.5f;
    frameTable = {0, 1, 2, 0, 1, 2, 0, 1};
    frame = animCounter = 0;
    srcX = srcY = 0.0f;
    active = 1;
    moved = 1;
    spring = 0;
    dying = counter = blocked = landed = moveState = 0;
    turnBack = 0;
    type = sorvinType;
    switch (sorvinType) {
        case 1: direction = 4; vx = -0.5f; break;
        case 2: direction = 6; vx = 0.5f; break;
        case 3: direction = 8; vx = 0.0f; break;
        default: direction = 5; vx = 0.0f; break;
    }
}
