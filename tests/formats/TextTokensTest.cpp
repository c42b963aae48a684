/*
 * Checks that TextTokens splits text only at the six ASCII whitespace characters and nowhere else.
 * It also checks that ParseDecimalInt32 accepts only a whole token made of an optional sign and
 * decimal digits whose value fits a signed 32-bit integer.
 */
#include "formats/TextTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextTokens, SplitAtWhitespaceOnly) {
    using V = std::vector<std::string>;
    const std::pair<std::string_view, V> cases[] = {
        {"", V{}},
        {" \t\r\n\v\f", V{}},
        {"40 80", V{"40", "80"}},
        {"\r\n 6\t100  200\r\n", V{"6", "100", "200"}},
        {"a,b;c", V{"a,b;c"}},
        {std::string_view("3\0 4", 4), V{std::string("3\0", 2), "4"}},  // a NUL is part of a token
    };
    for (const auto& [text, expected] : cases) {
        // Each case gets a fresh TextTokens, and Next is drained until it returns an empty
        // optional.
        TextTokens tokens(text);
        V got;
        while (const auto token = tokens.Next()) got.emplace_back(*token);
        EXPECT_EQ(got, expected) << text;
    }
}

TEST(DecimalInt, WholeTokensOnly) {
    // The bounds are tested from both sides: 2147483647 and -2147483648 parse, and one step past
    // either fails. A leading space or a trailing NUL makes the token not whole, so it fails too.
    const std::pair<std::string_view, std::optional<std::int32_t>> cases[] = {
        {"0", 0},
        {"+5", 5},
        {"-300", -300},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"20x", std::nullopt},
        {"1.5", std::nullopt},
        {" 1", std::nullopt},
        {std::string_view("3\0", 2), std::nullopt},
    };
    for (const auto& [token, value] : cases) EXPECT_EQ(ParseDecimalInt32(token), value) << token;
}

}  // namespace
