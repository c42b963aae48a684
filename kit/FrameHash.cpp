#include "FrameHash.h"

#include <array>
#include <bit>

namespace kit {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// Takes in one 64-bit word. For a given state it is one-to-one in the word, and for a given
// word one-to-one in the state, so a changed word changes every state after it.
std::uint64_t Round(std::uint64_t state, std::uint64_t word) {
    return std::rotl(state + word * kPrime2, 31) * kPrime1;
}

// Spreads every bit over the whole hash.
std::uint64_t Avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

}  // namespace

std::uint64_t HashPixels(std::span<const std::uint32_t> pixels) {
    // Four lanes of two pixels each take eight pixels a step; their rounds do not wait on one
    // another, so the processor runs them side by side.
    constexpr std::size_t kLanes = 4;
    constexpr std::size_t kStep = 2 * kLanes;
    std::array<std::uint64_t, kLanes> lanes = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
    const std::size_t whole = pixels.size() - pixels.size() % kStep;
    for (std::size_t i = 0; i < whole; i += kStep) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const std::uint64_t word = pixels[i + 2 * lane] | std::uint64_t{pixels[i + 2 * lane + 1]} << 32;
            lanes[lane] = Round(lanes[lane], word);
        }
    }
    // The lanes are taken in turn, so no two lanes can trade their pixels unseen.
    std::uint64_t h = pixels.size();
    for (const std::uint64_t lane : lanes) h = Round(h, lane);
    for (std::size_t i = whole; i < pixels.size(); ++i) h = Round(h, pixels[i]);
    return Avalanche(h);
}

}  // namespace kit
