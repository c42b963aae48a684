#pragma once
// Walls for the doll cursor; enemies pass through them, Nelet treats them as blocks.

#include "source/stage/MapObject.h"

// Every frame of play the doll blocks take the cursor's straight path from the previous trail
// entry to the current cursor; where the path first enters one of their screen boxes, the
// cursor is put back one pixel short of that point and the whole trail collapses onto it.
// Each doll block calls it from its Update; one pass over the objects serves them all, made
// by one block a frame.
void StopDollAtBlocks(const CBase_Object& caller);

class CTassikBlockB : public CBase_Object {
public:
    CTassikBlockB() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return mark; }
    void Signal(int n) override { mark = n; }
    void Update() override { StopDollAtBlocks(*this); }
    void Draw() override;

    int mark = 0;  // stored and returned, read by nothing in a stage
};

class CTassikBlockS : public CBase_Object {
public:
    CTassikBlockS() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    int GetVariant() override { return mark; }
    void Signal(int n) override { mark = n; }
    void Update() override { StopDollAtBlocks(*this); }
    void Draw() override;

    int mark = 0;
};
