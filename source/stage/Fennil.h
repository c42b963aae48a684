#pragma once
// Boss Fennil (world 7) with her orbs (COnmyo) and charms (COfuda). Kind 146 is her variant.

#include "source/stage/Enemy.h"

class CFennil : public CEnemyBASE {
public:
    CFennil() : CEnemyBASE(70, 80) {}
    // Kind 146 stays, any other becomes 140. Her phase lives in `blocked`: 0 standing, 1 change
    // requested, 2 flying, 3 hurt.
    void Init(int unused, double x, double y);
};

class COnmyo : public CEnemyBASE {
public:
    COnmyo() : CEnemyBASE(80, 78) {}
    void Init(int unused, double x, double y);
};

class COfuda : public CEnemyBASE {
public:
    COfuda() : CEnemyBASE(40, 40) {}
    void Init(int unused, double x, double y);
};
