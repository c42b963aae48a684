#pragma once
// Seeded random play for soaking the game: an input script (kit/InputScript.cpp) of a
// player who moves and clicks anywhere, holds and drags (often out of the window and back),
// right-clicks, taps Esc and the frame-rate keys 1 to 4, and sometimes waits. The same seed
// always gives the same script.

#include <cstdint>
#include <string>

namespace e2e {

std::string SoakInputScript(std::uint32_t seed, int frames);

}  // namespace e2e
