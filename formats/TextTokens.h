#pragma once
// Tokens of the game's plain text files: whitespace-separated words and decimal numbers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The whitespace-separated tokens of a text, one by one, never reading past its end. Space,
// tab, line feed, vertical tab, form feed and carriage return separate; a NUL does not.
class TextTokens {
public:
    explicit TextTokens(std::string_view text) : text_(text) {}

    // The next token, or none at the end of the text.
    std::optional<std::string_view> Next();

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A whole token as a decimal int32: an optional sign, then at least one digit and nothing else;
// none when the token is anything else or out of range.
std::optional<std::int32_t> ParseDecimalInt32(std::string_view token);
