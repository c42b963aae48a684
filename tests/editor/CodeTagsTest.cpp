// The code tags the map view draws: every character has a shape of its own, and a code too
// long for its chip stays inside it.
#include "editor/src/CodeTags.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace editor {
namespace {

std::vector<std::uint16_t> TagPixels(int size, const std::string& text) {
    Surface surface(size, size);
    DrawCodeTag(surface, 0, 0, size, text);
    return surface.Pixels();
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
