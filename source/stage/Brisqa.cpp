#include "source/stage/Brisqa.h"

void CBrisqa::Init(int, double x, double y) {
    Place(x, y);
    if (kind != 112 && kind != 114) kind = 110;
    contactClass = kind;
    vx = vy = 0.0f;
    width = 65;
    height = 78;
    counter = dying = blocked = landed = moveState = type = animCounter = 0;
    hp = 3;
    active = 1;
}
