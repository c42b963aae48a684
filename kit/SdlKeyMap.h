#pragma once

namespace kit {

// The DirectInput code of an SDL scancode (an SDL_Scancode value); 0 for keys without one.
int DirectInputCode(int sdlScancode);

}  // namespace kit
