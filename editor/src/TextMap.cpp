// Reading the text form of a map.
#include <ostream>

#include "editor/src/EditorTexts.h"
#include "editor/src/MapFiles.h"
#include "formats/TextTokens.h"

namespace editor {

// Tokens come in a fixed order: width, height, one value per 40-pixel cell for the large, block
// and object layers in turn, then the doll's two coordinates. A 640 x 480 map needs 2 + 3 x 192 +
// 2 = 580 tokens, and anything after them is ignored.
std::optional<LoadedMap> DecodeTextMap(std::string_view text) {
    TextTokens tokens(text);
    const auto widthToken = tokens.Next();
    const auto heightToken = tokens.Next();
    if (!widthToken || !heightToken) return std::nullopt;
    const auto width = ParseDecimalInt32(*widthToken);
    const auto height = ParseDecimalInt32(*heightToken);
    if (!width || !height || !IsEditableMapSize(*width, *height)) return std::nullopt;

    LoadedMap map;
    map.width = *width;
    map.height = *height;
    const auto cells = static_cast<std::size_t>(*width / 40) * static_cast<std::size_t>(*height / 40);
    // Values that cannot be read count as 0; a file that runs out before the end is refused.
    const auto readValue = [&tokens]() -> std::optional<std::int32_t> {
        const auto token = tokens.Next();
        if (!token) return std::nullopt;
        // An unreadable token still takes its place, so the values after it keep their cells.
        return ParseDecimalInt32(*token).value_or(0);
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
    // 999 in either coordinate marks the doll as not placed, while both read values are still
    // kept.
    map.dollNotSet = *dollX == 999 || *dollY == 999;
    // The text form carries no comment, so every map read this way gets the same fixed one.
    map.comment = kTextMapCommentSjis;
    return map;
}

// Writes the three layers as rows of width / 40 values, each followed by a space, with a blank
// line after each layer. The size and the doll position are not written.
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
