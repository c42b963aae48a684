#include "formats/TextConv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    std::string_view sjis;
    std::string_view utf8;
};

TEST(TextConv, ShiftJisToUtf8) {
    const Case cases[] = {
        {"Sorvin and Nelet", "Sorvin and Nelet"},
        {"\x81\x99", "\xE2\x98\x86"},                      // white star
        {"\x82\xBB\x82\xE9", "\xE3\x81\x9D\xE3\x82\x8B"},  // two kana
        {"\x81\x40", "\xE3\x80\x80"},                      // ideographic space
        {"\x5C", "\x5C"},                                  // code page 932 keeps the backslash
        {"\x83\x5c\\", "ソ\\"},                            // 0x5C as a trail byte and on its own
        {"\xB1", "\xEF\xBD\xB1"},                          // half-width katakana
        {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.sjis;
        EXPECT_EQ(SjisToUtf8Exact(c.sjis), std::string(c.utf8)) << c.sjis;
    }
}

// Broken bytes neither stop the lenient conversion nor make it read past the text; the exact
// one refuses them.
TEST(TextConv, BrokenShiftJis) {
    const Case cases[] = {
        {"A\x82", "A"},                               // a lead byte at the end is dropped
        {"ab\x82", "ab"},
        {"a\x82\x20z", "a\xEF\xBF\xBD z"},            // a lead byte with no trail byte
        {"a\x85\xA0z", "a\xEF\xBF\xBDz"},             // an unassigned double-byte character
        {"\x82\xBB\x85\xA0\x82\xE9", "\xE3\x81\x9D\xEF\xBF\xBD\xE3\x82\x8B"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.sjis;
        EXPECT_EQ(SjisToUtf8Exact(c.sjis), std::nullopt) << c.sjis;
    }
}

TEST(TextConv, CharacterCodes) {
    const std::pair<unsigned, char32_t> cases[] = {
        {0x8199, U'\u2606'},
        {'A', U'A'},
        {0x824F, U'\uFF10'},  // full-width zero
        {0x85FF, 0},          // unassigned
        {0x82, 0},            // a lone lead byte
    };
    for (const auto& [code, unicode] : cases) EXPECT_EQ(SjisCharToUnicode(code), unicode) << code;
}

TEST(TextConv, Utf8ToShiftJis) {
    const Case cases[] = {
        {"\x82\xBB\x82\xE9", "\xE3\x81\x9D\xE3\x82\x8B"},
        {"stage\\1", "stage\\1"},
        {"\x83\x5C", "ソ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
        EXPECT_EQ(Utf8ToSjisExact(c.utf8), std::string(c.sjis)) << c.utf8;
    }
    // Characters code page 932 lacks, and broken UTF-8, become '?' or refuse the text.
    const Case lacking[] = {
        {"?", "\xF0\x9F\x98\x80"},  // no such character in code page 932
        {"a?b", "a\xF0\x9F\x98\x80" "b"},
        {"a?b", "a\xE3\x81" "b"},    // a sequence cut short
        {"a?", "a\xE3\x81"},         // cut short by the end of the text
    };
    for (const Case& c : lacking) {
        EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
        EXPECT_EQ(Utf8ToSjisExact(c.utf8), std::nullopt) << c.utf8;
    }
}

}  // namespace
