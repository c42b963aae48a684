#include "kit/render/TextConv.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* sjis;
    const char* utf8;
};

TEST(TextConv, ShiftJisToUtf8) {
    const Case cases[] = {
        {"Sorvin and Nelet", "Sorvin and Nelet"},
        {"\x81\x99", "\xE2\x98\x86"},                    // white star
        {"\x82\xBB\x82\xE9", "\xE3\x81\x9D\xE3\x82\x8B"},  // two kana
        {"\x81\x40", "\xE3\x80\x80"},                    // ideographic space
        {"A\x82", "A"},                                  // lone lead byte at the end is dropped
        {"\x5C", "\x5C"},                                // code page 932 keeps the backslash
        {"\xB1", "\xEF\xBD\xB1"},                        // half-width katakana
    };
    for (const Case& c : cases) EXPECT_EQ(kit::SjisToUtf8(c.sjis), c.utf8) << c.sjis;
}

TEST(TextConv, CharacterCodes) {
    EXPECT_EQ(kit::SjisCharToUnicode(0x8199), U'\u2606');
    EXPECT_EQ(kit::SjisCharToUnicode('A'), U'A');
    EXPECT_EQ(kit::SjisCharToUnicode(0x824F), U'\uFF10');  // full-width zero
    EXPECT_EQ(kit::SjisCharToUnicode(0x85FF), 0u);         // unassigned
}

TEST(TextConv, Utf8ToShiftJisRoundTrip) {
    EXPECT_EQ(kit::Utf8ToSjis("\xE3\x81\x9D\xE3\x82\x8B"), "\x82\xBB\x82\xE9");
    EXPECT_EQ(kit::Utf8ToSjis("\xF0\x9F\x98\x80"), "?");  // no such character in code page 932
}

}  // namespace
