#pragma once
// The LZSS decoder exactly as the format describes it, for checking the library's decoder
// (which copies straight into its output) against: a ring of 4096 zeros with the first write
// at 4080, flags shifted out of a register marked with eight 1-bits.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The `size` bytes the stream decodes to, or none when the stream ends first.
inline std::optional<std::vector<std::uint8_t>> RingDecode(std::span<const std::uint8_t> stream, std::size_t size) {
    std::array<std::uint8_t, 4096> ring{};
    std::size_t write = 4080;
    std::size_t in = 0;
    unsigned flags = 0;
    std::vector<std::uint8_t> out;
    auto emit = [&](std::uint8_t byte) {
        out.push_back(byte);
        if (out.size() == size) return false;
        ring[write] = byte;
        write = (write + 1) % 4096;
        return true;
    };
    if (size == 0) return out;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= stream.size()) return std::nullopt;
            flags = stream[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= stream.size()) return std::nullopt;
            if (!emit(stream[in++])) return out;
        } else {
            if (in + 2 > stream.size()) return std::nullopt;
            const std::size_t position = stream[in] | (stream[in + 1] & 0xF0u) << 4;
            const std::size_t length = (stream[in + 1] & 0x0Fu) + 3;
            in += 2;
            for (std::size_t k = 0; k < length; ++k) {
                if (!emit(ring[(position + k) % 4096])) return out;
            }
        }
    }
}

