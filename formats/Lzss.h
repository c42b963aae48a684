#pragma once
// The "LZSS" container and its stream.
//
//   container: "LZSS" | unpacked size (u32 LE) | stream
//   stream:    groups of one flag byte and up to eight items, flag bits used from bit 0;
//              bit 1 = literal byte, bit 0 = reference b0 b1: ring position
//              b0 | (b1 & 0xF0) << 4, length (b1 & 0x0F) + 3.
//
// The ring of 4096 bytes starts all zeros with the first byte written at 4080; data packed
// for the game assumes exactly that start state. The stream carries no length of its own: it
// ends where the unpacked size is reached, and a stream that runs out first fails to decode.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr std::size_t kLzssHeaderSize = 8;
inline constexpr std::size_t kLzssRingSize = 4096;
inline constexpr std::size_t kLzssRingStart = 4080;
inline constexpr std::size_t kLzssMinMatch = 3;
inline constexpr std::size_t kLzssMaxMatch = 18;

// True when the bytes begin with "LZSS".
bool IsLzssContainer(std::span<const std::uint8_t> bytes);

// The unpacked size from the container's header, or -1 when it is not an "LZSS" container
// (wrong magic or shorter than its header).
std::int64_t LzssUnpackedSize(std::span<const std::uint8_t> container);

// The most bytes a stream of `streamLength` bytes can unpack to (every item an 18-byte
// reference, and a byte too few for one more reference a literal). A larger announced size
// cannot be genuine and is refused before allocating.
std::uint64_t LzssMaxUnpackedSize(std::uint64_t streamLength);

// Decodes a bare stream into exactly destination.size() bytes. False when the stream ends
// before that many bytes are produced; an empty destination reads nothing and succeeds.
bool LzssDecodeStream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> destination);

// Decodes a container into destination, which must hold at least the unpacked size. False,
// writing nothing, for a wrong magic or a short destination; false for a short stream.
bool LzssDecode(std::span<const std::uint8_t> container, std::span<std::uint8_t> destination);

// Leaves a buffer that is not an "LZSS" container unchanged (true); else replaces it with its
// unpacked form. On a failed decode (short header or stream, an unpacked size the stream
// could not produce) the buffer is emptied, the failure is logged and the result is false.
bool UnpackIfLzss(std::vector<std::uint8_t>& buffer);
