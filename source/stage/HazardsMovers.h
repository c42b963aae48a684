#pragma once
// Needles, the spring, the elevator, the river, lava, the bridge and its axe.

#include "source/stage/MapObject.h"

// Kind 71 kills Nelet only, kind 75 also Sorvin and boss Yarrik; the loader sets the kind
// through Signal after Init.
class CNeedle : public CBase_Object {
public:
    CNeedle() : CBase_Object(40, 40) {}
    void Init(int needleDirection, double x, double y) override;
    void Signal(int code) override { kind = code == 75 ? 75 : 71; }

    int direction = 0;  // keypad: 8 up, 6 right, 2 down, 4 left
};

class CBaneBlock : public CBase_Object {
public:
    CBaneBlock() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int timer = 0;    // 0 at rest, else frames since the last landing
    int pressed = 0;  // set after a launch of Sorvin
};

class CElevator : public CBase_Object {
public:
    CElevator() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int frame = 0;  // 0 to 9
    int tick = 0;   // 0 to 4
};

class CRiver : public CBase_Object {
public:
    CRiver() : CBase_Object(40, 80) {}
    void Init(int variant, double x, double y) override;
};

class CYougan : public CBase_Object {
public:
    CYougan() : CBase_Object(40, 80) {}
    void Init(int variant, double x, double y) override;
};

// One object 640 pixels wide from its cell, although its box is 40 x 40.
class CBridge : public CBase_Object {
public:
    CBridge() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int collapse = 0;  // frames since the collapse began
};

class CAxe : public CBase_Object {
public:
    CAxe() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int tick = 0;   // 0 to 7
    int frame = 0;  // 0 to 3
};
