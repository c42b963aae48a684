#include "formats/ShiftJis.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftJis, LeadBytes) {
    struct Case {
        std::uint8_t byte;
        bool lead;
    };
    const Case cases[] = {{0x00, false}, {0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true},
                          {0xA0, false}, {0xDF, false}, {0xE0, true}, {0xFE, true}, {0xFF, false}};
    for (const Case& c : cases) EXPECT_EQ(IsSjisLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(ShiftJis, NextCharNeverReadsPastTheText) {
    struct Case {
        std::string_view text;
        std::uint16_t code;
        int length;
    };
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\x82\xA0" "b", 0x82A0, 2},          // a double-byte character
        {"\xB1z", 0xB1, 1},                    // half-width katakana is one byte
        {std::string_view("\x82", 1), 0x82, 1},  // lead byte at the end of the text
        {std::string_view("\x82\0x", 3), 0x82, 1},  // lead byte before the terminator
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::uint16_t code = 0xFFFF;
        EXPECT_EQ(SjisNextChar(c.text, &code), c.length) << c.text.size();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(SjisCodeAt(c.text), c.code);
    }
}

TEST(ShiftJis, NormalizeAndReplaceSpareTrailBytes) {
    // 0x83 0x61 and 0x95 0x5C are double-byte characters whose trail bytes look like 'a' and
    // '\'; 0x82 0x2F ends in '/'.
    EXPECT_EQ(NormalizePackPath("data/font.lfd"), "DATA\\FONT.LFD");
    EXPECT_EQ(NormalizePackPath("\x83\x61/a"), "\x83\x61\\A");
    EXPECT_EQ(NormalizePackPath("\x82\x2F/"), "\x82\x2F\\");
    EXPECT_EQ(NormalizePackPath(std::string_view("x\x83", 2)), "X\x83");
    EXPECT_EQ(SjisReplaceChar("a\\b\x95\x5C\\", '/', '\\'), "a/b\x95\x5C/");
    EXPECT_EQ(SjisReplaceChar("a/b\x82\x2F", '\\', '/'), "a\\b\x82\x2F");
}

TEST(ShiftJis, CutsKeepWholeCharacters) {
    const std::string text = "a\x83\x5c" "b";
    const std::pair<std::size_t, std::string_view> cases[] = {
        {10, text}, {4, text}, {3, "a\x83\x5c"}, {2, "a"}, {1, "a"}, {0, ""}};
    for (const auto& [maxBytes, cut] : cases) EXPECT_EQ(CutSjis(text, maxBytes), cut) << maxBytes;
}

// Only a lead byte that ends the text on its own goes; a trail byte that looks like a lead
// byte is part of its character.
TEST(ShiftJis, ALoneLeadByteAtTheEndIsTrimmed) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""}, {"\x82", ""}, {"ab\x82", "ab"}, {"ab\x82\xA0", "ab\x82\xA0"}, {"\x82\x82", "\x82\x82"},
        {"\x82\x82\x82", "\x82\x82"}, {"a\x82-", "a\x82-"}};
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimLoneLeadByte(text), trimmed) << text;
}

}  // namespace
