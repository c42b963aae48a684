#pragma once
// Needles, the spring, the elevator, the river, lava, the bridge and its axe.

#include "source/stage/MapObject.h"

// Kind 71 kills Nelet only, kind 75 also Sorvin and boss Yarrik; the loader sets the kind
// through Signal after Init. A needle whose direction is none of the four has no spiked side:
// it starts absent, so it neither draws nor hurts nor bears anyone.
class CNeedle : public CBase_Object {
public:
    CNeedle() : CBase_Object(40, 40) {}
    void Init(int needleDirection, double x, double y) override;
    int GetVariant() override { return direction; }
    void Signal(int code) override { kind = code == 75 ? 75 : 71; }
    void Draw() override;

    int direction = 0;  // keypad: 8 up, 6 right, 2 down, 4 left
};

// Launches whoever lands on it at rest, then recovers: 200 frames after Nelet's launch, 400
// after Sorvin's. A landing while it recovers shortens the wait to the last few frames.
class CBaneBlock : public CBase_Object {
public:
    CBaneBlock() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return timer; }
    int IsPressed() override { return pressed; }
    // 6553 and 6554 set and clear the pressed flag; any other code restarts the timer there.
    void Signal(int code) override;
    void Update() override;
    void Draw() override;

    int timer = 0;    // 0 at rest, else frames since the last landing
    int pressed = 0;  // set after a launch of Sorvin
};

// Lifting is the hit tests' work; the elevator itself only animates, and only while the stage
// runs (not during the intro or the pause menu).
class CElevator : public CBase_Object {
public:
    CElevator() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    void Update() override;
    void Draw() override;

    int frame = 0;  // 0 to 9
    int tick = 0;   // 0 to 4
};

// Scenery: a column of water 180 pixels deep from its cell.
class CRiver : public CBase_Object {
public:
    CRiver() : CBase_Object(40, 80) {}
    void Init(int variant, double x, double y) override;
    void Draw() override;
};

class CYougan : public CBase_Object {
public:
    CYougan() : CBase_Object(40, 80) {}
    void Init(int variant, double x, double y) override;
    void Draw() override;
};

// One object 640 pixels wide from its cell, although its box is 40 x 40. Once its axe is hit
// it vanishes from its right end, 10 pixels a frame, and is gone for good.
class CBridge : public CBase_Object {
public:
    static constexpr int kSpan = 640;        // pixels from its cell at rest
    static constexpr int kCollapseFrames = 64;

    CBridge() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return collapse; }
    void Update() override;
    // Its span: the collapse only shrinks it.
    HitRect ReachFromNowOn() override;
    void Draw() override;

    int collapse = 0;  // frames since the collapse began
};

// Hitting the axe sets every standing bridge of the map collapsing; an axe that is down does
// nothing more, and no axe brings a bridge back.
class CAxe : public CBase_Object {
public:
    CAxe() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    void Signal(int) override;
    void Update() override;
    void Draw() override;

    int tick = 0;   // 0 to 7
    int frame = 0;  // 0 to 3
};
