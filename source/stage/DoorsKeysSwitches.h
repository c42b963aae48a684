#pragma once
// Doors and keys of three colours, stars, coloured switches with their blocks, the poison
// switch.
//
// Keys and doors are indexed by colour; a colour outside the table draws nothing (a door of such
// a colour never opens, a key of it is taken without a count: the hit tests decide that). The
// switches flip their flag in Nelet's record once per visit: something standing on a switch
// holds it down until nobody stands on it any more.

#include "source/stage/MapObject.h"

class CDoor : public CBase_Object {
public:
    CDoor() : CBase_Object(80, 80) {}
    void Init(int colour, double x, double y) override;
    int GetVariant() override { return colour; }
    void Draw() override;

    int colour = 0;  // 0 to 2
};

class CKeyObj : public CBase_Object {
public:
    CKeyObj() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;
    int GetVariant() override { return colour; }
    void Draw() override;

    int colour = 0;  // 0 to 2
};

class CStarObj : public CBase_Object {
public:
    CStarObj() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return variant; }
    void Draw() override;

    int variant = 0;
};

class COnOffSwitch : public CBase_Object {
public:
    COnOffSwitch() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;
    int GetVariant() override { return colour; }
    // Flips the colour's flag and every switch block of the colour, unless the switch is held
    // down; a landing (code 2) flips it even then.
    void Signal(int code) override;
    // Held down without flipping (the switch under Nelet during her ledge probe).
    void Touch(int) override { pressed = 1; }
    // Releases the switch once nobody stands on it.
    void Update() override;
    void Draw() override;

    int pressed = 0;  // 1 while something holds it down
    int colour = 0;   // 0 to 3
};

// Solid while its colour's switch flag is set; the loader gives it that state.
class COnOffSwitchBlock : public CBase_Object {
public:
    COnOffSwitchBlock() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;
    int GetVariant() override { return colour; }
    void Draw() override;

    int colour = 0;  // 0 to 3
};

// Flips the poison flag, which switches the mists of kind 90 on and off; held down like a
// coloured switch, and then no landing flips it.
class CPoisonSwitch : public CBase_Object {
public:
    CPoisonSwitch() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return variant; }
    void Signal(int) override;
    void Touch(int) override { pressed = 1; }
    void Update() override;
    void Draw() override;

    int pressed = 0;
    int variant = 0;
};
