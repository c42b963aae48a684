#pragma once
// The colour a player reads off a piece of a picture: the hue that most of its strongly
// coloured pixels share. Outlines, greys, white and faint pixels do not count, so a key, a
// door chip and a panel icon compare by their own colour whatever their shape and edges.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace testsupport {

// Hue in degrees, 0 to 359.
inline int HueOf(std::uint32_t argb) {
    const int r = int(argb >> 16 & 255), g = int(argb >> 8 & 255), b = int(argb & 255);
    const int top = std::max({r, g, b}), span = top - std::min({r, g, b});
    if (span == 0) return 0;
    double hue = top == r ? double(g - b) / span : top == g ? double(b - r) / span + 2.0 : double(r - g) / span + 4.0;
    hue *= 60.0;
    return (int(std::lround(hue)) % 360 + 360) % 360;
}

// Degrees between two hues around the colour circle.
inline int HueDistance(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

// The dominant hue of the rectangle (clipped to the picture) in 10-degree steps, the middle
// of the step most pixels fall in; nothing when no pixel is strongly coloured.
inline std::optional<int> DominantHue(const std::uint32_t* argb, int width, int height, int x, int y, int w, int h) {
    std::array<int, 36> bins{};
    bool any = false;
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, width); ++column) {
            const std::uint32_t p = argb[std::size_t(row) * std::size_t(width) + std::size_t(column)];
            const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
            if ((p >> 24) < 128 || std::max({r, g, b}) - std::min({r, g, b}) < 90) continue;
            ++bins[std::size_t(HueOf(p) / 10)];
            any = true;
        }
    if (!any) return std::nullopt;
    return int(std::max_element(bins.begin(), bins.end()) - bins.begin()) * 10 + 5;
}

}  // namespace testsupport
