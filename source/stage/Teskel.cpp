#include "source/stage/Teskel.h"

void CTeskel::Init(int facingLeft, double x, double y) {
    Place(x, y);
    if (kind != 124) kind = 120;
    contactClass = kind;
    walkSpeed = 4.0f;
    vSpeed = 1.0f;  // its fall speed
    width = 40;
    height = 78;
    counter = dying = blocked = landed = moveState = type = animCounter = frame = 0;
    turnBack = 0;
    hp = 3;
    moved = 1;
    active = 1;
    direction = facingLeft != 0 ? 4 : 6;
    vx = facingLeft != 0 ? -4.0f : 4.0f;
}
