/*
 * Walks Shift-JIS bytes one character at a time. CharLength decides whether a position starts a
 * two-byte character, and every other helper steps by it, so a trail byte is never taken as a
 * character of its own. Both mapping functions share MapSingleBytes, which rewrites only one-byte
 * characters.
 */
#include "formats/ShiftJis.h"

#include "formats/AsciiCase.h"

namespace {

// Length of the character at `index`: 2 only when a lead byte has a trail byte after it.
std::size_t CharLength(std::string_view text, std::size_t index) {
    if (IsSjisLeadByte(static_cast<std::uint8_t>(text[index])) && index + 1 < text.size() &&
        text[index + 1] != '\0') {
        return 2;
    }
    return 1;
}

template <typename Map>
std::string MapSingleBytes(std::string_view source, Map map) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size();) {
        std::size_t length = CharLength(source, i);
        if (length == 2) {
            // Copying both bytes keeps a trail byte that equals an ASCII character, such as 0x5C,
            // away from the map.
            out.append(source.substr(i, 2));
        } else {
            out.push_back(map(source[i]));
        }
        i += length;
    }
    return out;
}

}  // namespace

bool IsSjisLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE);
}

std::uint16_t SjisCodeAt(std::string_view text) {
    std::uint16_t code = 0;
    SjisNextChar(text, &code);
    return code;
}

int SjisNextChar(std::string_view text, std::uint16_t* outCode) {
    std::uint16_t code = 0;
    int length = 0;
    if (!text.empty()) {
        length = static_cast<int>(CharLength(text, 0));
        code = static_cast<std::uint8_t>(text[0]);
        // Example: bytes 0x82 0xA0 give code 0x82A0 and length 2, while 0x82 alone gives 0x0082
        // and length 1.
        if (length == 2) code = static_cast<std::uint16_t>(code << 8 | static_cast<std::uint8_t>(text[1]));
    }
    if (outCode) *outCode = code;
    return length;
}

std::string SjisReplaceChar(std::string_view source, char to, char from) {
    return MapSingleBytes(source, [to, from](char c) { return c == from ? to : c; });
}

std::string NormalizePackPath(std::string_view source) {
    return MapSingleBytes(source, [](char c) { return c == '/' ? '\\' : AsciiUpper(c); });
}

std::string_view CutSjis(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = 0;
    while (end < maxBytes) {
        // Unlike CharLength, this counts a lead byte as two wide even without a trail byte.
        // Example: 'A', 0x82, 0xA0 with maxBytes 2 stops at end 1 and gives "A".
        const std::size_t width = IsSjisLeadByte(static_cast<std::uint8_t>(text[end])) ? 2 : 1;
        if (end + width > maxBytes) break;
        end += width;
    }
    return text.substr(0, end);
}

std::string_view TrimLoneLeadByte(std::string_view text) {
    std::size_t last = 0;
    // last ends at the start of the final character, stepped as CharLength steps. Example: 'A',
    // 0x82 gives last 1, so "A" is returned.
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) last = i;
    const bool lone = !text.empty() && last + 1 == text.size() && IsSjisLeadByte(static_cast<std::uint8_t>(text[last]));
    return lone ? text.substr(0, last) : text;
}
