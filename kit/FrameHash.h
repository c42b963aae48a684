#pragma once
// The pixel hash of a captured frame, which frames.txt keeps for every frame of a replay.

#include <cstdint>
#include <span>

namespace kit {

// A 64-bit hash of the pixels in their order, the same in every build and on every machine. A
// change of any one pixel always changes it. It costs about one multiply a pixel, so hashing
// every frame of a long replay stays cheap.
std::uint64_t HashPixels(std::span<const std::uint32_t> pixels);

}  // namespace kit
