#pragma once
// Walls for the doll cursor; enemies pass through them.

#include "source/stage/MapObject.h"

class CTassikBlockB : public CBase_Object {
public:
    CTassikBlockB() : CBase_Object(80, 80) {}
    void Init(int variant, double x, double y) override;

    int mark = 0;
};

class CTassikBlockS : public CBase_Object {
public:
    CTassikBlockS() : CBase_Object(40, 40) {}
    void Init(int variant, double x, double y) override;

    int mark = 0;
};
