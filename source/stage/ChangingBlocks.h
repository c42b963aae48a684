#pragma once
// Blocks that change while a stage runs: click, timed, extending, breakable and crumbling.

#include <cstdint>

#include "source/stage/MapObject.h"

// Variant 0: kind 11, switched by any click; variant 1: kind 15, switched off only while Nelet
// stands on it.
class CClickBlock_B : public CBase_Object {
public:
    CClickBlock_B() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    void Signal(int frames) override;
    void Update() override;
    void Draw() override;
};

// Variant 0: kind 13; variant 1: kind 16.
class CClickBlock_S : public CBase_Object {
public:
    CClickBlock_S() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    void Signal(int frames) override;
    void Update() override;
    void Draw() override;
};

// Variants 1 to 3 start on for 50, 100 or 150 frames; variant 0 starts off.
class CTimeBlock_B : public CBase_Object {
public:
    CTimeBlock_B() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    void Signal(int frames) override;
    void Update() override;
    void Draw() override;

    int phase = 0;  // frames left in the on state
};

class CTimeBlock_S : public CBase_Object {
public:
    CTimeBlock_S() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    void Signal(int frames) override;
    void Update() override;
    void Draw() override;

    int phase = 0;
};

// Grows upward from the bottom of its cell to the full height of its variant and back.
class CNobiruBlock : public CBase_Object {
public:
    CNobiruBlock() : CBase_Object(40, 80) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return variant; }
    void Update() override;
    // Its whole rise: it grows up from a bottom that stays and sinks back to it.
    HitRect ReachFromNowOn() override;
    void Draw() override;
    // The height it grows to: 80, 40, 120 or 160 by its variant.
    int FullHeight() const;

    int wait = 0;     // frames before it moves
    int variant = 0;  // full height: 0 -> 80, 1 -> 40, 2 -> 120, 3 -> 160
    std::uint8_t growing = 0;
};

class CKowareBlockB : public CBase_Object {
public:
    CKowareBlockB() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    void Update() override;
    void Draw() override;

    int breakAnim = 0;
};

class CKowareBlockS : public CBase_Object {
public:
    CKowareBlockS() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    void Update() override;
    void Draw() override;

    int breakAnim = 0;
};

class CKuzureBlockB : public CBase_Object {
public:
    CKuzureBlockB() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return crumble; }
    void Signal(int code) override { crumble = code; }
    void Update() override;
    void Draw() override;

    int crumble = 0;  // 0 idle, 1 stood on, 2 and more falling
};

class CKuzureBlockS : public CBase_Object {
public:
    CKuzureBlockS() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return crumble; }
    void Signal(int code) override { crumble = code; }
    void Update() override;
    void Draw() override;

    int crumble = 0;
};
