// The code tags the map view draws: the goal's and a block's tags pixel by pixel on both chip
// sizes, every character with a shape of its own, and a code too long for its chip inside it.
#include "editor/src/CodeTags.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/editor/GoldenTags.h"

namespace editor {
namespace {

std::vector<std::uint16_t> TagPixels(int size, const std::string& text) {
    Surface surface(size, size);
    DrawCodeTag(surface, 0, 0, size, text);
    return surface.Pixels();
}

// On a blank chip the tag draws its golden box and nothing beside it.
TEST(CodeTags, TagsDrawTheirGoldenPixelsOnBothChipSizes) {
    for (const test::GoldenTag* golden : {&test::kGoldenB7, &test::kGoldenL21}) {
        SCOPED_TRACE(golden->text);
        Surface chip(golden->size, golden->size);
        DrawCodeTag(chip, 0, 0, golden->size, golden->text);
        EXPECT_TRUE(test::ShowsGoldenTag(chip, 0, 0, *golden));
        const int right = 1 + static_cast<int>(golden->rows[0].size());
        const int bottom = 1 + static_cast<int>(golden->rows.size());
        int outside = 0;
        for (int y = 0; y < chip.Height(); ++y)
            for (int x = 0; x < chip.Width(); ++x)
                outside += chip.Pixel(x, y) != 0 && (x < 1 || x >= right || y < 1 || y >= bottom);
        EXPECT_EQ(outside, 0) << "pixels drawn beside the box";
    }
}

TEST(CodeTags, EveryCharacterOfATagHasItsOwnShape) {
    const std::string characters = "BLO-0123456789";
    for (std::size_t i = 0; i < characters.size(); ++i) {
        for (std::size_t j = i + 1; j < characters.size(); ++j) {
            EXPECT_NE(TagPixels(40, characters.substr(i, 1)), TagPixels(40, characters.substr(j, 1)))
                << characters[i] << " and " << characters[j] << " look alike";
        }
    }
    EXPECT_NE(TagPixels(40, "B112"), TagPixels(40, "B113"));
    EXPECT_NE(TagPixels(40, "O10"), TagPixels(40, "010"));
}

TEST(CodeTags, ALongCodeStaysInsideItsChip) {
    for (const int size : {40, 80}) {
        SCOPED_TRACE(size);
        const std::string text = CodeTagText(kObjectLayer, INT32_MIN);
        EXPECT_EQ(text, "O-2147483648");
        Surface surface(3 * size, 3 * size);
        DrawCodeTag(surface, size, size, size, text);
        int inside = 0;
        for (int y = 0; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                if (surface.Pixel(x, y) == 0) continue;
                const bool inChip = x > size && x < 2 * size - 1 && y > size && y < 2 * size - 1;
                EXPECT_TRUE(inChip) << "drawn at " << x << ", " << y;
                if (!inChip) return;
                ++inside;
            }
        }
        EXPECT_GT(inside, 0);
    }
}

}  // namespace
}  // namespace editor
