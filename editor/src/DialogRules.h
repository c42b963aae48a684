#pragma once
// How the settings dialogs read their boxes and clamp what the user typed.

#include <cstdint>
#include <string_view>

namespace editor {

// A number box: an optional sign, then decimal digits up to the first non-digit; an empty
// box reads 0. Values beyond the int32 range saturate instead of overflowing.
std::int32_t ParseNumberField(std::string_view text);

// Par, time limit, background and music: below 0 -> 0, 1000 or more -> 999.
std::int32_t ClampSetting(std::int32_t value);

// The doll's start: X outside 0 to 640 -> 320, Y outside 0 to 480 -> 240.
std::int32_t ClampDollX(std::int32_t x);
std::int32_t ClampDollY(std::int32_t y);

// The size typed into the size dialog, in pixels, made a whole number of cells: 60 cells or
// more -> 2400; fewer than 16 columns -> 640 (12 rows -> 480).
std::int32_t MapWidthFromDialog(std::int32_t width);
std::int32_t MapHeightFromDialog(std::int32_t height);

}  // namespace editor
