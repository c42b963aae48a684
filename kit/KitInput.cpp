/*
 * Forwards the script-facing input calls to the kit core's input state, which each frame
 * refreshes, and to the current backend for the joystick and the system pointer.
 */
#include "KitInput.h"

#include "KitCore.h"

#include <cstring>

void KitInput::GetMouseData(MouseData* out) {
    if (out) std::memcpy(out, &kit::Core().input.Mouse(), sizeof(MouseData));
}

bool KitInput::GetKeyBuffer(std::int32_t* out) {
    kit::KeyEvent event;
    if (!kit::Core().input.NextKey(event)) return false;
    // A release still uses up an event: it writes 0 and returns false, so a caller looping until
    // false also stops at a release.
    if (out) *out = event.pressed ? event.code : 0;
    return event.pressed;
}

void KitInput::ClearKeyBuffer() { kit::Core().input.ClearKeys(); }

bool KitInput::GetKeyState(int code) { return kit::Core().input.KeyDown(code); }

bool KitInput::GetJoystickData(int index, JoystickData* out) {
    JoystickData data{};
    if (!kit::CurrentBackend().ReadJoystick(index, data)) return false;
    if (out) *out = data;
    return true;
}

void KitInput::SetMousePosition(int x, int y) {
    // The kit's cursor moves first, so the next refresh reports the target even when the backend
    // cannot move the system pointer.
    kit::Core().input.MoveTo(x, y);
    kit::CurrentBackend().WarpPointer(x, y);
}
