#include "source/stage/PlainBlocks.h"

void CNormalBlock_B::Init(int variant, double x, double y) {
    Place(x, y, 1, 1, 2);
    chip = variant < 6 ? variant : variant - 3;
}

void CNormalBlock_S::Init(int variant, double x, double y) {
    Place(x, y, 2, 1, 2);
    chip = variant < 6 ? variant : variant + 3;
}

void CNormalGoal::Init(int, double x, double y) { Place(x, y, 21, 1, 2); }
