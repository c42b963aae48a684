#pragma once
// The frame task: it opens every pass (sync, clear, input) and closes it (game buttons,
// present, this frame's input kept as the previous one's).

#include "zql/schedule/Function.h"

#include <cstdint>

class CTaskSystem : public zql::schedule::CFunction {
public:
    CTaskSystem() = default;
    void Update(std::uint32_t phaseBit) override;
};

// Game buttons: 1 up, 2 down, 4 left, 8 right, 16 Z, 32 X, 64 C, 128 left Shift, 256 Esc,
// from keys and joystick 0. Brought up to date every frame; nothing in the game reads them.
extern std::int32_t PadButtons;
extern std::int32_t PadButtonsPrev;
extern std::int32_t PadPressed;
extern std::int32_t PadReleased;
extern std::int32_t PadHeld;
// The joystick buttons behind the bits 16 to 256.
extern std::int32_t PadJoystickButtons[5];

void UpdatePadButtons();
