#include "source/stage/OrdinaryEnemies.h"

CEnemy::CEnemy() : CEnemyBASE(40, 38) {
    walkSpeed = 1.0f;
    vSpeed = 2.0f;
    vx = 1.0f;
    direction = 6;
    active = 1;
}

void CYousei::Init(int flightType, double x, double y) {
    Place(x, y);
    kind = 70;
    contactClass = 70;
    width = 40;
    height = 38;
    walkSpeed = 1.0f;
    vSpeed = 1.0f;
    active = 1;
    walking = 1;
    counter = animCounter = timer = 0;
    vx = vy = 0.0f;
    switch (flightType) {
        case 1: direction = 4; vx = -1.0f; break;
        case 2: direction = 8; vy = -1.0f; break;
        case 3: direction = 2; vy = 1.0f; break;
        default: direction = 6; vx = 1.0f; break;
    }
}

void CKinokoObj::Init(int mushroomType, double x, double y) {
    Place(x, y);
    kind = 39;
    width = 40;
    height = 38;
    type = mushroomType;
    active = 1;
    walkSpeed = 1.0f;
    switch (mushroomType % 3) {
        case 1: direction = 4; vx = -1.0f; break;
        case 2: direction = 6; vx = 1.0f; break;
        default: direction = 5; vx = 0.0f; break;
    }
}

void CPoisonMist::Init(int alwaysOn, double x, double y) {
    Place(x, y);
    kind = alwaysOn == 1 ? 91 : 90;
    width = 40;
    height = 40;
    active = 1;
    direction = 5;
    counter = animCounter = timer = landed = blocked = 0;
}
