#include "source/stage/Gorvy.h"

void CGorvy::Init(int, double x, double y) {
    Place(x, y);
    if (kind != 132 && kind != 134) kind = 130;
    contactClass = kind;
    width = 65;
    height = 80;
    counter = dying = blocked = landed = moveState = animCounter = frame = 0;
    hp = 4;
    active = 1;
}
