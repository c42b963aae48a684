#include "formats/AsciiCase.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, OnlyAsciiLettersFold) {
    const struct {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {"data\\Font.LFD", "DATA\\font.lfd", true},
        {"LAG\0", "lag\0", true},
        {"@[`{", "`{@[", false},                // the neighbours of the letter ranges stay apart
        {"\xE0", "\xC0", false},                // bytes above 0x7F never fold
        {"font.lfd", "font.lf", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

}  // namespace
