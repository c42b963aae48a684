#include "source/stage/ChangingBlocks.h"

void CClickBlock_B::Init(int variant, double x, double y) {
    Place(x, y, variant == 0 ? 11 : 15, 0, 2);
    holdOff = 0;
}

void CClickBlock_S::Init(int variant, double x, double y) {
    Place(x, y, variant == 0 ? 13 : 16, 0, 2);
    holdOff = 0;
}

void CTimeBlock_B::Init(int variant, double x, double y) {
    Place(x, y, 31, variant > 0 ? 1 : 0, 2);
    holdOff = 0;
    phase = variant * 50;
}

void CTimeBlock_S::Init(int variant, double x, double y) {
    Place(x, y, 32, variant > 0 ? 1 : 0, 2);
    holdOff = 0;
    phase = variant * 50;
}

void CNobiruBlock::Init(int blockVariant, double x, double y) {
    Place(x, y + 40.0, 45, 1, 2);
    width = 40;
    height = 0;
    growing = 1;
    wait = 20;
    variant = blockVariant;
}

void CKowareBlockB::Init(int, double x, double y) {
    Place(x, y, 81, 1, 2);
    breakAnim = 0;
}

void CKowareBlockS::Init(int, double x, double y) {
    Place(x, y, 82, 1, 2);
    breakAnim = 0;
}

void CKuzureBlockB::Init(int, double x, double y) {
    Place(x, y, 91, 1, 2);
    crumble = 0;
}

void CKuzureBlockS::Init(int, double x, double y) {
    Place(x, y, 92, 1, 2);
    crumble = 0;
}
