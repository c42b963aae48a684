#pragma once
// The string functions that make something whose size the script chose (a width, the parts of
// a split, a join's delimiter over and over) ask first whether the scene has room for it: one
// native call runs to its end whatever the guard says, so it must not make gigabytes first.

#include <cstddef>

namespace adv {

// Whether the scene whose run is on may still take `bytes` more, `engineBytes` of them in the
// script engine's memory. When it may not, the calling script gets an exception naming
// `function`, and the caller makes nothing.
bool RoomToMake(const char* function, std::size_t bytes, std::size_t engineBytes = 0);

}  // namespace adv
