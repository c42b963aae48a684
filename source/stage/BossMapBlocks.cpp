#include "source/stage/BossMapBlocks.h"

void CYarrikBlock::Init(int variant, double x, double y) {
    Place(x, y, variant != 0 ? 142 : 141, 0, 2);
    mark = 0;
}

void CSkivBlock::Init(int blockVariant, double x, double y) {
    Place(x, y, 161, 1, 2);
    variant = blockVariant;
}

void CMoshu_M::Init(int variant, double x, double y) {
    Place(x, y, 162, 1, 2);
    facing = variant == 0 ? 6 : 4;
}

void CGorvyBlock::Init(int blockColour, double x, double y) {
    Place(x, y, 181, 1, 2);
    colour = blockColour;
}

void CGorvyCrystal::Init(int crystalColour, double x, double y) {
    Place(x, y, 191, 1, 2);
    colour = crystalColour;
    tick = 0;
    frame = 0;
}

void CFennilSwitch::Init(int switchVariant, double x, double y) {
    Place(x, y, 221, 1, 2);
    used = 0;
    variant = switchVariant;
}
