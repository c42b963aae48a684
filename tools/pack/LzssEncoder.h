#pragma once
// Packs data into the game's LZSS stream and container: a ring of 4096 zero bytes with the
// first byte written at 4080, references of 3 to 18 bytes at most 4096 bytes back (the
// ring's initial zeros count as history, so leading zeros pack too).

#include <cstdint>
#include <span>
#include <vector>

// The bare stream (as LAG entries store it).
std::vector<std::uint8_t> LzssEncodeStream(std::span<const std::uint8_t> data);

// "LZSS", the unpacked size, the stream. Empty or not, every input packs; the caller decides
// whether the packed form is worth keeping. Inputs of 4 GiB or more do not fit the header.
std::vector<std::uint8_t> LzssPack(std::span<const std::uint8_t> data);
