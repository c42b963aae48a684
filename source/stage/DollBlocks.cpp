#include "source/stage/DollBlocks.h"

void CTassikBlockB::Init(int, double x, double y) {
    Place(x, y, 101, 1, 0);
    mark = 0;
}

void CTassikBlockS::Init(int, double x, double y) {
    Place(x, y, 102, 1, 0);
    mark = 0;
}
