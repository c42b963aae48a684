#pragma once
// Whole-token decimal numbers, as the game's text files write them.

#include <cstdint>
#include <optional>
#include <string_view>

// A whole token as a decimal int32: an optional sign, then at least one digit and nothing else;
// none when the token is anything else or out of range.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view token);
