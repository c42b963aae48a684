/*
 * Checks that ParseDecimalInt32 accepts only a whole token made of an optional sign and digits
 * that fits int32, leading zeros allowed. It refuses empty, sign-only or double-signed input,
 * out-of-range values, trailing or embedded characters, a leading space and an embedded NUL.
 */
#include "source/data/DecimalInt.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalInt, WholeTokensOnly) {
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
