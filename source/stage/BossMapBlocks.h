#pragma once
// The blocks of the boss maps of Yarrik, Teskel, Gorvy and Fennil.

#include "source/stage/MapObject.h"

// Hidden until boss Yarrik shows it: kind 141 (variant 0) or 142. The boss writes its state.
class CYarrikBlock : public CBase_Object {
public:
    CYarrikBlock() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return mark; }
    void Signal(int code) override { mark = code; }
    void Draw() override;

    int mark = 0;
};

// Broken by boss Teskel running into it from the side; the boss writes its state.
class CSkivBlock : public CBase_Object {
public:
    CSkivBlock() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    void Draw() override;

    int variant = 0;
};

// The creature Moshu, which floats away once boss Teskel has run into it.
class CMoshu_M : public CBase_Object {
public:
    static constexpr int kRising = 2;
    static constexpr float kTop = -80.0f;  // where its rise ends

    CMoshu_M() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    // Whatever the code: it starts to rise.
    void Signal(int) override { state = kRising; }
    // Rises 2 pixels a frame until it is at kTop, 80 pixels above the top of the map.
    void Update() override;
    // Its way up: it only rises, 2 pixels a step, and stops once past kTop.
    HitRect ReachFromNowOn() override;
    void Draw() override;

    int facing = 6;  // 6 for variant 0, else 4
};

// Removed by a crystal of its colour.
class CGorvyBlock : public CBase_Object {
public:
    CGorvyBlock() : CBase_Object(40, 40) {}
    void Init(int colour, double x, double y) override;
    int GetVariant() override { return colour; }
    void Signal(int code) override { colour = code; }
    void Draw() override;

    int colour = 0;  // 0 to 3
};

// Touched by Nelet, it shatters: the blocks of its colour go and boss Gorvy loses a hit point.
class CGorvyCrystal : public CBase_Object {
public:
    CGorvyCrystal() : CBase_Object(80, 80) {}
    void Init(int colour, double x, double y) override;
    int GetVariant() override { return colour; }
    void Signal(int code) override { colour = code; }
    void Touch(int code) override;
    // Three pictures of 6 frames each.
    void Update() override;
    void Draw() override;

    int colour = 0;  // 0 to 3
    int tick = 0;
    int frame = 0;
};

// Touched once, it turns boss Fennil around (variant 0) or drives her up (variant 1).
class CFennilSwitch : public CBase_Object {
public:
    CFennilSwitch() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return used; }
    void Touch(int) override { used = 1; }
    // A touched switch acts on every active boss Fennil, then is spent.
    void Update() override;
    void Draw() override;

    int used = 0;     // 0 ready, 1 touched, 2 spent
    int variant = 0;  // 0 turns boss Fennil around, 1 drives her up
};
