#pragma once
// Doors and keys of three colours, stars, coloured switches with their blocks, the poison
// switch.

#include "source/stage/MapObject.h"

class CDoor : public CBase_Object {
public:
    CDoor() : CBase_Object(80, 80) {}
    void Init(int colour, double x, double y) override;

    int colour = 0;  // 0 to 2
};

class CKeyObj : public CBase_Object {
public:
    CKeyObj() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;

    int colour = 0;  // 0 to 2
};

class CStarObj : public CBase_Object {
public:
    CStarObj() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int variant = 0;
};

class COnOffSwitch : public CBase_Object {
public:
    COnOffSwitch() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;

    int pressed = 0;  // 1 while something holds it down
    int colour = 0;   // 0 to 3
};

// Solid while its colour's switch flag is set; the loader gives it that state.
class COnOffSwitchBlock : public CBase_Object {
public:
    COnOffSwitchBlock() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;
    int GetVariant() override { return colour; }

    int colour = 0;  // 0 to 3
};

class CPoisonSwitch : public CBase_Object {
public:
    CPoisonSwitch() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int pressed = 0;
    int variant = 0;
};
