#include "source/stage/DoorsKeysSwitches.h"

void CDoor::Init(int doorColour, double x, double y) {
    Place(x, y, 64, 1, 2);
    colour = doorColour;
}

void CKeyObj::Init(int keyColour, double x, double y) {
    Place(x, y, 4, 1, 1);
    colour = keyColour;
}

void CStarObj::Init(int starVariant, double x, double y) {
    Place(x, y, 100, 1, 1);
    variant = starVariant;
}

void COnOffSwitch::Init(int switchColour, double x, double y) {
    Place(x, y, 111, 1, 2);
    pressed = 0;
    colour = switchColour;
}

void COnOffSwitchBlock::Init(int blockColour, double x, double y) {
    Place(x, y, 121, 0, 2);
    colour = blockColour;
}

void CPoisonSwitch::Init(int switchVariant, double x, double y) {
    Place(x, y, 151, 1, 2);
    pressed = 0;
    variant = switchVariant;
}
