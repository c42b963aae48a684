#include "source/stage/HazardsMovers.h"

void CNeedle::Init(int needleDirection, double x, double y) {
    Place(x, y, 71, 1, 2);
    direction = needleDirection;
}

void CBaneBlock::Init(int, double x, double y) {
    Place(x, y, 131, 1, 2);
    timer = 0;
    pressed = 0;
}

void CElevator::Init(int, double x, double y) {
    Place(x, y, 51, 1, 2);
    frame = 0;
    tick = 0;
}

void CRiver::Init(int, double x, double y) { Place(x, y, 171, 1, 0); }

void CYougan::Init(int, double x, double y) { Place(x, y, 174, 1, 0); }

void CBridge::Init(int, double x, double y) {
    Place(x, y, 173, 1, 2);
    collapse = 0;
}

void CAxe::Init(int, double x, double y) {
    Place(x, y, 172, 1, 2);
    tick = 0;
    frame = 0;
}
