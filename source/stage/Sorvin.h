#pragma once
// Sorvin, the partner Nelet must reach. Type 0 stands facing right, 1 walks left, 2 walks right,
// 3 stands facing left.

#include "source/stage/Enemy.h"

class CSorvinObj : public CEnemyBASE {
public:
    CSorvinObj() : CEnemyBASE(40, 78) {}
    void Init(int sorvinType, double x, double y);
};
