#pragma once
// Code tags spelt out pixel by pixel, one on each chip size. They pin that a tag reads the right
// way round and at its chip's scale, which a tag compared only with its own drawing cannot show.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/src/Surface.h"

namespace editor::test {

// The tag's dark letters on its light box.
inline constexpr std::uint16_t kTagInk = Rgb555(24, 20, 28);
inline constexpr std::uint16_t kTagPaper = Rgb555(250, 250, 245);

// A tag's whole box, row by row from its chip's pixel (1, 1): '#' ink, '.' paper.
struct GoldenTag {
    int size;  // of the chip
    std::string text;
    std::vector<std::string> rows;
};

// A block on a 40-pixel chip: whole glyph pixels.
inline const GoldenTag kGoldenB7{40, "B7", {
    "..............................",
    "..####..#####.................",
    "..#...#.....#.................",
    "..#...#....#..................",
    "..####....#...................",
    "..#...#..#....................",
    "..#...#..#....................",
    "..####...#....................",
    "..............................",
    "..............................",
}};

// The goal on an 80-pixel chip: every glyph pixel doubled.
inline const GoldenTag kGoldenL21{80, "L21", {
    "............................................................",
    "............................................................",
    "............................................................",
    "....##............######........##..........................",
    "....##............######........##..........................",
    "....##..........##......##....####..........................",
    "....##..........##......##....####..........................",
    "....##..................##......##..........................",
    "....##..................##......##..........................",
    "....##................##........##..........................",
    "....##................##........##..........................",
    "....##..............##..........##..........................",
    "....##..............##..........##..........................",
    "....##............##............##..........................",
    "....##............##............##..........................",
    "....##########..##########....######........................",
    "....##########..##########....######........................",
    "............................................................",
    "............................................................",
    "............................................................",
}};

// Whether the chip whose top-left corner is (x, y) carries the golden's box. Pixels of
// `unjudged` (a grid line crossing the tag) are passed over. A mismatch shows the box as drawn,
// '?' for a colour that is neither paper nor ink.
inline ::testing::AssertionResult ShowsGoldenTag(const Surface& surface, int x, int y, const GoldenTag& golden,
                                                 std::optional<std::uint16_t> unjudged = std::nullopt) {
    bool same = true;
    std::string drawn;
    for (std::size_t row = 0; row < golden.rows.size(); ++row) {
        for (std::size_t column = 0; column < golden.rows[row].size(); ++column) {
            const std::uint16_t seen =
                surface.Pixel(x + 1 + static_cast<int>(column), y + 1 + static_cast<int>(row));
            if (seen == unjudged) {
                drawn += '+';
                continue;
            }
            drawn += seen == kTagPaper ? '.' : seen == kTagInk ? '#' : '?';
            same = same && drawn.back() == golden.rows[row][column];
        }
        drawn += '\n';
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the tag " << golden.text << " on " << golden.size
                                         << "-pixel chips is drawn as\n"
                                         << drawn;
}

}  // namespace editor::test
