/*
 * Splits a text by moving pos_ forward over blanks and then over non-blanks; once pos_ reaches the
 * end, every later Next call returns none.
 */
#include "formats/TextTokens.h"

#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<std::string_view> TextTokens::Next() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    if (pos_ == text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
}

std::optional<std::int32_t> ParseDecimalInt32(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
        negative = token[0] == '-';
        i = 1;
    }
    // An empty token or a lone sign has no digit.
    if (i == token.size()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (token[i] - '0');
        // Capping the magnitude at int32 max + 1 keeps the int64 from overflowing on long tokens
        // and still lets -2147483648 through; the check after the loop then refuses +2147483648.
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}
