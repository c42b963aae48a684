#pragma once
// Boss Teskel (world 5), who runs through its blocks until it meets the creature Moshu.
// Kind 124 is its variant.

#include "source/stage/Enemy.h"

class CTeskel : public CEnemyBASE {
public:
    CTeskel() : CEnemyBASE(40, 78) {}
    // A non-zero first argument starts it running left. Kind 124 stays, any other becomes 120.
    void Init(int facingLeft, double x, double y);
};
