#pragma once
// The walking enemy, the fairy, the mushroom and the poison mist.

#include "source/stage/Enemy.h"

// Kinds 20 to 23, walking right at 1 pixel a frame from construction; the loader sets its
// position, kind and contact class (there is no Init).
class CEnemy : public CEnemyBASE {
public:
    CEnemy();
};

// Kind 70. Type 1 flies left, 2 up, 3 down, any other right.
class CYousei : public CEnemyBASE {
public:
    CYousei() : CEnemyBASE(40, 38) {}
    void Init(int flightType, double x, double y);
};

// Kind 39. Types 0 and 3 stand, 1 and 4 walk left, 2 and 5 walk right; types 0 to 2 make Nelet
// small, 3 to 5 big again (the loader gives the contact class).
class CKinokoObj : public CEnemyBASE {
public:
    CKinokoObj() : CEnemyBASE(40, 38) {}
    void Init(int mushroomType, double x, double y);
};

// Kind 90 follows the poison switch; kind 91 (argument 1) is always on.
class CPoisonMist : public CEnemyBASE {
public:
    CPoisonMist() : CEnemyBASE(40, 40) {}
    void Init(int alwaysOn, double x, double y);
};
