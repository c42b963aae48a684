/*
 * Helpers with no state. One parses a box's text into an int32 that saturates, and the others
 * clamp parsed values; the size helpers round pixels down to whole 40-pixel cells.
 */
#include "editor/src/DialogRules.h"

#include <limits>

namespace editor {
namespace {

std::int32_t CellsToPixels(std::int32_t pixels, std::int32_t minCells) {
    // Division rounds toward zero: 650 is 16 cells, or 640 pixels. Any size of zero or less gives
    // a count below the minimum, so it becomes the minimum.
    const std::int32_t cells = pixels / 40;
    // The 60-cell cap is checked before the minimum.
    if (cells >= 60) return 2400;
    if (cells < minCells) return minCells * 40;
    return cells * 40;
}

}  // namespace

std::int32_t ParseNumberField(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude in 64 bits and stop growing once it passes the int32 range.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    // Reading stops at the first non-digit: "12ab" reads 12, and a lone "-" reads 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Capping at int32 max + 1 keeps the 64-bit value from growing on long digit strings, and
        // still lets "-2147483648" read exactly.
        if (magnitude > kLimit) magnitude = kLimit;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Only the positive side can pass the range, since a negative value is at least -2147483648.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t ClampSetting(std::int32_t value) {
    if (value < 0) return 0;
    // 1000 or more becomes 999.
    if (value >= 1000) return 999;
    return value;
}

// 0 and 640 themselves are kept; anything outside falls back to the centre.
std::int32_t ClampDollX(std::int32_t x) { return x < 0 || x > 640 ? 320 : x; }
std::int32_t ClampDollY(std::int32_t y) { return y < 0 || y > 480 ? 240 : y; }

std::int32_t MapWidthFromDialog(std::int32_t width) { return CellsToPixels(width, 16); }
std::int32_t MapHeightFromDialog(std::int32_t height) { return CellsToPixels(height, 12); }

}  // namespace editor
