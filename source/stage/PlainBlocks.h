#pragma once
// Plain blocks and the goal: they never change state.

#include "source/stage/MapObject.h"

class CNormalBlock_B : public CBase_Object {
public:
    CNormalBlock_B() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;

    int chip = 0;  // on MapChip_L
};

class CNormalBlock_S : public CBase_Object {
public:
    CNormalBlock_S() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int chip = 0;  // on MapChip_S
};

// Sorvin waiting at the goal; reaching it is the hit tests' business.
class CNormalGoal : public CBase_Object {
public:
    CNormalGoal() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
};
