/*
 * Opens and closes every frame as a scheduled function. At the begin phase it syncs the frame,
 * clears the target to opaque black, and reads the mouse into MouseNow and the key buffer into
 * KeyNow. At the end phase it rebuilds the game buttons, presents, copies Now into Prev and clears
 * the key buffer. Each input comparison in a frame therefore sees that frame against the one
 * before.
 */
#include "source/task/TaskSystem.h"

#include "kit/KeyCodes.h"
#include "kit/Kit.h"
#include "kit/KitInput.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/InputGlobals.h"
#include "zql/schedule/Schedule.h"

#include <cmath>

// Prev is written only at the end of a frame, so during a frame Now and Prev differ by exactly one
// frame.
MouseData MouseNow{};
MouseData MousePrev{};
std::int32_t KeyNow = 0;
std::int32_t KeyPrev = 0;

std::int32_t PadButtons = 0;
std::int32_t PadButtonsPrev = 0;
std::int32_t PadPressed = 0;
std::int32_t PadReleased = 0;
std::int32_t PadHeld = 0;
// Entry i is the joystick button behind bit 16 shifted left by i. Values outside 0 to 15 are
// skipped.
std::int32_t PadJoystickButtons[5] = {0, 1, 2, 3, 4};

namespace {

// Beyond a third of the axis' travel a stick counts as pushed.
constexpr std::int32_t kAxisThreshold = 21845;

struct PadKey {
    int code;
    std::int32_t bit;
};

// Arrows and numpad keys share the direction bits, so either key of a pair sets the bit.
constexpr PadKey kPadKeys[] = {
    {DIK_UP, 1},      {DIK_DOWN, 2},     {DIK_LEFT, 4},     {DIK_RIGHT, 8},    {DIK_NUMPAD8, 1},
    {DIK_NUMPAD2, 2}, {DIK_NUMPAD4, 4},  {DIK_NUMPAD6, 8},  {DIK_Z, 16},       {DIK_X, 32},
    {DIK_C, 64},      {DIK_LSHIFT, 128}, {DIK_ESCAPE, 256},
};

// A float made an int by truncation toward zero; values no int can hold are clamped, and
// NaN becomes 0.
int Truncate(float v) {
    if (std::isnan(v)) return 0;
    // 2147483648.0f is exactly 2 to the 31st, the first value above the int range. Anything below
    // it truncates, so 479.9 becomes 479.
    if (v >= 2147483648.0f) return 2147483647;
    if (v < -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

}  // namespace

void CTaskSystem::Update(std::uint32_t phaseBit) {
    if (phaseBit == PhaseFrameBegin) {
        // On failure the quit is requested, but this call still finishes the begin phase.
        if (!Kit::SyncFrame(0)) {
            // The window is gone: every process ends, this one included.
            NextScene = SceneQuit;
            zql::schedule::GetDaemon()->KillGroup(-1, true);
        }
        Kit3D::Clear(Kit3D::kClearTarget, 0xFF000000u);
        KitInput::GetMouseData(&MouseNow);
        KitInput::GetKeyBuffer(&KeyNow);
    } else if (phaseBit == PhaseFrameEnd) {
        UpdatePadButtons();
        Kit3D::Present(0);
        MousePrev = MouseNow;
        KeyPrev = KeyNow;
        KitInput::ClearKeyBuffer();
    }
}

// The bits are rebuilt from nothing each frame and edges are taken against the last frame. For
// example, 0b0101 before and 0b0110 now give released 1, pressed 2 and held 4.
void UpdatePadButtons() {
    PadButtonsPrev = PadButtons;
    PadButtons = 0;
    for (const PadKey& key : kPadKeys) {
        if (KitInput::GetKeyState(key.code)) PadButtons |= key.bit;
    }
    JoystickData pad{};
    if (KitInput::GetJoystickData(0, &pad)) {
        if (pad.x > kAxisThreshold) PadButtons |= 8;
        if (pad.x < -kAxisThreshold) PadButtons |= 4;
        // A positive stick y counts as down (2) and a negative one as up (1).
        if (pad.y > kAxisThreshold) PadButtons |= 2;
        if (pad.y < -kAxisThreshold) PadButtons |= 1;
        for (int i = 0; i < 5; ++i) {
            const std::int32_t button = PadJoystickButtons[i];
            if (button >= 0 && button < 16 && pad.buttons[button]) PadButtons |= 16 << i;
        }
    }
    PadReleased = PadButtonsPrev & ~PadButtons;
    PadPressed = PadButtons & ~PadButtonsPrev;
    PadHeld = PadButtons & PadButtonsPrev;
}

void WarpMouse(float x, float y) { KitInput::SetMousePosition(Truncate(x), Truncate(y)); }

void SetWindowCaption(const char* text) { Kit::SetCaption(text); }
