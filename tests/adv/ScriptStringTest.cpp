// The searches of script strings give std::string's answers in linear time.

#include "source/adv/TextSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Every text of up to `length` bytes over `alphabet`.
Strings AllTexts(std::size_t length, std::string_view alphabet) {
    Strings texts{""};
    for (std::size_t begin = 0, end = 1; length-- > 0; begin = end, end = texts.size()) {
        for (std::size_t i = begin; i < end; ++i) {
            for (const char c : alphabet) texts.push_back(texts[i] + c);
        }
    }
    return texts;
}

// The searches agree with std::string's on every pair of short texts over two letters (which
// hold every kind of period a needle can have) and on Shift-JIS bytes, from every start.
TEST(TextSearch, FindsWhatStdStringFindsInEveryShortText) {
    Strings texts = AllTexts(8, "ab");
    const Strings needles = AllTexts(4, "ab");
    texts.emplace_back("\x82\xa0\x95\x5c\x82\xa2\x81\x40\xff");
    const Strings shiftJis = {"\x95\x5c", "\x5c\x82", "\x82", "\xa2\x81\x40\xff", "\x81\x40\x82"};
    const std::size_t npos = std::string::npos;
    for (const std::string& text : texts) {
        for (const Strings* list : {&needles, &shiftJis}) {
            for (const std::string& needle : *list) {
                for (std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{3}, text.size() - 1, text.size(),
                                         text.size() + 1, npos}) {
                    SCOPED_TRACE("'" + text + "' '" + needle + "' from " + std::to_string(from));
                    ASSERT_EQ(adv::FindFirst(text, needle, from), text.find(needle, from));
                    ASSERT_EQ(adv::FindLast(text, needle, from), text.rfind(needle, from));
                    ASSERT_EQ(adv::FindFirstOf(text, needle, from, true), text.find_first_of(needle, from));
                    ASSERT_EQ(adv::FindFirstOf(text, needle, from, false), text.find_first_not_of(needle, from));
                    ASSERT_EQ(adv::FindLastOf(text, needle, from, true), text.find_last_of(needle, from));
                    ASSERT_EQ(adv::FindLastOf(text, needle, from, false), text.find_last_not_of(needle, from));
                }
            }
        }
    }
}

}  // namespace
