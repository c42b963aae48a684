// The pixel hash of captured frames: a replay compares frames by it alone.

#include "kit/FrameHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace {

std::vector<std::uint32_t> Pattern(std::size_t size) {
    std::vector<std::uint32_t> pixels(size);
    for (std::size_t i = 0; i < size; ++i) pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    return pixels;
}

// Every single-bit change of the chosen pixels gives a hash of its own: none is lost, in
// whole steps of eight pixels or in the pixels left after them, and no two cancel out.
TEST(FrameHash, EverySingleBitChangeGivesAHashOfItsOwn) {
    const struct {
        std::size_t size;
        std::vector<std::size_t> changed;
    } cases[] = {
        {13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // one whole step and five left over
        {640 * 480, {0, 1, 2, 5, 7, 8, 1000, 640 * 240 + 3, 640 * 480 - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<std::uint32_t> pixels = Pattern(c.size);
        const std::uint64_t original = kit::HashPixels(pixels);
        std::set<std::uint64_t> seen{original};
        for (const std::size_t at : c.changed) {
            for (int bit = 0; bit < 32; ++bit) {
                pixels[at] ^= 1u << bit;
                EXPECT_TRUE(seen.insert(kit::HashPixels(pixels)).second) << "pixel " << at << " bit " << bit;
                pixels[at] ^= 1u << bit;
            }
        }
        EXPECT_EQ(kit::HashPixels(pixels), original) << "the same pixels, the same hash";
    }
}

// Pixels trading places change the hash: within a word, between lanes, between steps and
// between the steps and the pixels left after them.
TEST(FrameHash, PixelsThatTradePlacesChangeIt) {
    const std::vector<std::uint32_t> pixels = Pattern(21);
    const std::uint64_t original = kit::HashPixels(pixels);
    for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {0, 2}, {0, 8}, {7, 16}, {3, 20}}) {
        std::vector<std::uint32_t> traded = pixels;
        std::swap(traded[std::size_t(a)], traded[std::size_t(b)]);
        EXPECT_NE(kit::HashPixels(traded), original) << a << " and " << b;
    }
    // Nor do frames of the same pixel in different numbers hash alike.
    const std::vector<std::uint32_t> black(16, 0u);
    std::set<std::uint64_t> sizes;
    for (std::size_t n = 0; n <= black.size(); ++n) sizes.insert(kit::HashPixels(std::span(black).first(n)));
    EXPECT_EQ(sizes.size(), black.size() + 1);
}

}  // namespace
