#include "source/stage/Fennil.h"

void CFennil::Init(int, double x, double y) {
    direction = 4;
    Place(x, y);
    if (kind != 146) kind = 140;
    contactClass = kind;
    width = 70;
    height = 80;
    counter = 329;
    dying = type = animCounter = frame = 0;
    blocked = 0;  // phase: standing
    landed = 0;
    hp = 9;
    active = 1;
}

void COnmyo::Init(int, double x, double y) {
    Place(x, y);
    kind = 142;
    contactClass = 142;
    width = 80;
    height = 78;
    walkSpeed = 1.5f;
    vSpeed = 2.0f;
    vx = 1.5f;
    vy = 0.0f;
    direction = 6;
    walking = 1;
    moved = 1;
    counter = animCounter = timer = type = frame = 0;
    active = 0;
}

void COfuda::Init(int, double x, double y) {
    Place(x, y);
    kind = 144;
    contactClass = 144;
    width = 40;
    height = 40;
    vx = vy = 0.0f;
    direction = 6;
    counter = animCounter = timer = type = frame = 0;
    active = 0;
}
