#pragma once
// Plain blocks and the goal: they never change state.

#include "source/stage/MapObject.h"
#include "source/stage/StageCanvas.h"

// The source rectangle of a plain block's chip: 80-pixel chips on MapChip_L, 40-pixel chips on
// MapChip_S (chips 12 and 13 sit on the second row of the small sheet).
StageRect LargeChipSource(int chip);
StageRect SmallChipSource(int chip);

class CNormalBlock_B : public CBase_Object {
public:
    CNormalBlock_B() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    void Draw() override;

    int chip = 0;  // on MapChip_L
};

class CNormalBlock_S : public CBase_Object {
public:
    CNormalBlock_S() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;
    void Draw() override;

    int chip = 0;  // on MapChip_S
};

// Sorvin waiting at the goal; reaching it is the hit tests' business. Every goal of a map
// plays the same greeting once Nelet has reached any of them.
class CNormalGoal : public CBase_Object {
public:
    CNormalGoal() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;
    void Draw() override;
};
