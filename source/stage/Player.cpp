#include "source/stage/Player.h"

void CPlayer::Reset() { *this = CPlayer{}; }

bool CPlayer::SwitchFlag(int colour) const {
    return colour >= 0 && colour < kSwitchColours && switchFlags[std::size_t(colour)] != 0;
}

void CPlayer::SetSwitchFlag(int colour, bool on) {
    if (colour >= 0 && colour < kSwitchColours) switchFlags[std::size_t(colour)] = on ? 1 : 0;
}
