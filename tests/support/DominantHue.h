#pragma once
// The colour a player reads off a piece of a picture: the hue that most of its strongly
// coloured pixels share. Outlines, greys, white and faint pixels do not count, so a key, a
// door chip and a panel icon compare by their own colour whatever their shape and edges. The
// pixels of each hue are counted too, for a piece no part of which may take a colour.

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

// How many strongly coloured pixels of the rectangle (clipped to the picture) fall in each
// 10-degree step of hue.
inline std::array<int, 36> HueCounts(const std::uint32_t* argb, int width, int height, int x, int y, int w, int h) {
    std::array<int, 36> bins{};
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, width); ++column) {
            const std::uint32_t p = argb[std::size_t(row) * std::size_t(width) + std::size_t(column)];
            const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
            if ((p >> 24) < 128 || std::max({r, g, b}) - std::min({r, g, b}) < 90) continue;
            ++bins[std::size_t(HueOf(p) / 10)];
        }
    return bins;
}

// The middle of a step of HueCounts.
inline int HueOfStep(std::size_t step) { return int(step) * 10 + 5; }

// The dominant hue of the rectangle: the middle of the step most of its strongly coloured
// pixels fall in; nothing when no pixel is strongly coloured.
inline std::optional<int> DominantHue(const std::uint32_t* argb, int width, int height, int x, int y, int w, int h) {
    const std::array<int, 36> bins = HueCounts(argb, width, height, x, y, w, h);
    const auto most = std::max_element(bins.begin(), bins.end());
    if (*most == 0) return std::nullopt;
    return HueOfStep(std::size_t(most - bins.begin()));
}

}  // namespace testsupport
