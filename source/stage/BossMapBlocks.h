#pragma once
// The blocks of the boss maps of Yarrik, Teskel, Gorvy and Fennil.

#include "source/stage/MapObject.h"

// Hidden until boss Yarrik shows it: kind 141 (variant 0) or 142.
class CYarrikBlock : public CBase_Object {
public:
    CYarrikBlock() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int mark = 0;
};

class CSkivBlock : public CBase_Object {
public:
    CSkivBlock() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int variant = 0;
};

// The creature Moshu, which floats away once boss Teskel has run into it.
class CMoshu_M : public CBase_Object {
public:
    CMoshu_M() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;

    int facing = 6;  // 6 for variant 0, else 4
};

class CGorvyBlock : public CBase_Object {
public:
    CGorvyBlock() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;

    int colour = 0;  // 0 to 3
};

class CGorvyCrystal : public CBase_Object {
public:
    CGorvyCrystal() : CBase_Object(80, 80) {}
    void Init(int colour, double x, double y) override;

    int colour = 0;  // 0 to 3
    int tick = 0;
    int frame = 0;
};

class CFennilSwitch : public CBase_Object {
public:
    CFennilSwitch() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int used = 0;     // 0 ready, 1 touched, 2 spent
    int variant = 0;  // 0 turns boss Fennil around, 1 drives her up
};
