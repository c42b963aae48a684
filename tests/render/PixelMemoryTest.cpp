#include <gtest/gtest.h>

#include <cstdint>

#include "kit/render/PixelMemory.h"

namespace {

// Buffers below, at and above the size that is faulted in whole keep what they were given
// through growth, copies and a fill.
TEST(PixelMemory, BuffersOfEverySizeKeepTheirPixelsThroughGrowthAndCopies) {
    const std::size_t prefaultedWords = kit::kPrefaultedPixelBytes / 4;
    for (const std::size_t words : {std::size_t{1}, prefaultedWords - 1, prefaultedWords, std::size_t{3} << 20}) {
        SCOPED_TRACE(words);
        kit::PixelVector pixels(words, 0xFF000000u);
        for (std::size_t i = 0; i < words; i += 4093) pixels[i] = static_cast<std::uint32_t>(i);
        pixels.push_back(0x12345678u);  // grows past its capacity into a new block
        pixels.resize(words * 2 + 1, 0xABCDEF01u);
        ASSERT_EQ(pixels.size(), words * 2 + 1);
        for (std::size_t i = 0; i < words; ++i)
            ASSERT_EQ(pixels[i], i % 4093 == 0 ? static_cast<std::uint32_t>(i) : 0xFF000000u) << i;
        EXPECT_EQ(pixels[words], 0x12345678u);
        EXPECT_EQ(pixels.back(), 0xABCDEF01u);

        const kit::PixelVector copy = pixels;
        EXPECT_EQ(copy, pixels);
        pixels.assign(words, 7u);
        EXPECT_EQ(pixels.front(), 7u);
        EXPECT_EQ(pixels.back(), 7u);
        pixels.clear();
        pixels.shrink_to_fit();
        EXPECT_EQ(copy[words], 0x12345678u);
    }
}

}  // namespace
