#include "source/stage/Yarrik.h"

void CYarrik::Init(int, double x, double y) {
    Place(x, y);
    if (kind != 82) kind = 80;
    contactClass = kind;
    width = 65;
    height = 78;
    hp = 3;
    active = 1;
    counter = dying = blocked = landed = type = animCounter = 0;
}
