// Reading the text form of a map.
#include <limits>
#include <ostream>

#include "editor/src/EditorTexts.h"
#include "editor/src/MapFiles.h"

namespace editor {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whitespace-separated tokens of a text, never reading past its end.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    std::optional<std::string_view> Next() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        if (pos_ == text_.size()) return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// A whole token as a decimal int32 (optional sign, at least one digit, nothing else).
std::optional<std::int32_t> ParseInt(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (token[0] == '-' || token[0] == '+') {
        negative = token[0] == '-';
        i = 1;
    }
    if (i == token.size()) return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return std::nullopt;
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::optional<LoadedMap> DecodeTextMap(std::string_view text) {
    Tokens tokens(text);
    const auto widthToken = tokens.Next();
    const auto heightToken = tokens.Next();
    if (!widthToken || !heightToken) return std::nullopt;
    const auto width = ParseInt(*widthToken);
    const auto height = ParseInt(*heightToken);
    if (!width || !height || !IsEditableMapSize(*width, *height)) return std::nullopt;

    LoadedMap map;
    map.width = *width;
    map.height = *height;
    const auto cells = static_cast<std::size_t>((*width / 40) * (*height / 40));
    // Values that cannot be read count as 0; a file that runs out before the end is refused.
    const auto readValue = [&tokens]() -> std::optional<std::int32_t> {
        const auto token = tokens.Next();
        if (!token) return std::nullopt;
        return ParseInt(*token).value_or(0);
    };
    for (LayerKey key : {kLargeLayer, kBlockLayer, kObjectLayer}) {
        auto& layer = map.layers[key];
        layer.reserve(cells);
        for (std::size_t i = 0; i < cells; ++i) {
            const auto value = readValue();
            if (!value) return std::nullopt;
            layer.push_back(*value);
        }
    }
    const auto dollX = readValue();
    const auto dollY = readValue();
    if (!dollX || !dollY) return std::nullopt;
    map.dollX = *dollX;
    map.dollY = *dollY;
    map.dollNotSet = *dollX == 999 || *dollY == 999;
    map.comment = kTextMapCommentSjis;
    return map;
}

void EchoTextMap(std::ostream& out, const LoadedMap& map) {
    const auto columns = static_cast<std::size_t>(map.width / 40);
    for (LayerKey key : {kLargeLayer, kBlockLayer, kObjectLayer}) {
        const auto& layer = map.layers[key];
        for (std::size_t i = 0; i < layer.size(); ++i) {
            out << layer[i] << ' ';
            if ((i + 1) % columns == 0) out << '\n';
        }
        out << '\n';
    }
}

}  // namespace editor
