// Run-time fonts: every glyph's ink lies inside its cell (black-box width x font size), low
// strokes included, in every style the game's texts use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ShiftJis.h"
#include "formats/TextConv.h"
#include "kit/render/Font.h"

namespace {

const std::string kGothic = Utf8ToSjis("ＭＳ ゴシック");

struct Style {
    int size;
    bool italic, bold, antialias;
};

const Style kStyles[] = {
    {8, false, false, false},  {10, false, false, false}, {12, false, true, true},
    {16, false, false, true},  {16, false, false, false}, {16, false, true, false},
    {24, true, false, true},   {24, false, true, true},  {32, true, true, true},
};

std::string Describe(const Style& s) {
    return "size " + std::to_string(s.size) + (s.italic ? " italic" : "") + (s.bold ? " bold" : "") +
           (s.antialias ? " smoothed" : " plain");
}

// The characters checked: printable ASCII and Japanese ones that sit low or high in the box.
std::vector<std::uint16_t> CheckedCodes() {
    std::vector<std::uint16_t> codes;
    for (std::uint16_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    const std::string sjis = Utf8ToSjis("、。＿「」ぁあょ漢ｇｊー…（）");
    std::string_view japanese = sjis;
    while (!japanese.empty()) {
        std::uint16_t code = 0;
        japanese.remove_prefix(static_cast<std::size_t>(SjisNextChar(japanese, &code)));
        codes.push_back(code);
    }
    return codes;
}

// A glyph drawn into a coverage canvas: the canvas, and the rows its ink spans.
struct Drawn {
    std::vector<std::uint8_t> coverage;
    int width = 0;
    int firstRow = -1, lastRow = -1;
    long ink = 0;
};

Drawn Draw(CFont& font, std::uint16_t code, bool antialias, int width, int height) {
    Drawn d;
    d.width = width;
    d.coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    font.Render(code, antialias, d.coverage, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (const int v = d.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; v != 0) {
                if (d.firstRow < 0) d.firstRow = y;
                d.lastRow = y;
                d.ink += v;
            }
    return d;
}

class FontStyles : public ::testing::TestWithParam<Style> {
protected:
    void SetUp() override {
        const Style& s = GetParam();
        font_ = CFont::Create(kGothic, s.size, s.italic, s.bold);
        ASSERT_NE(font_, nullptr);
        ASSERT_EQ(font_->FontSize(), s.size);
    }
    void TearDown() override { CFont::Release(font_); }

    // The glyph in its own cell, and the ink it spills when the canvas leaves room to the
    // right and below; the two hold the same ink when nothing was cut off.
    Drawn InCell(std::uint16_t code) {
        const Style& s = GetParam();
        const GlyphMetrics m = font_->Measure(code);
        const Drawn cell = Draw(*font_, code, s.antialias, m.blackBoxWidth, s.size);
        const Drawn roomy = Draw(*font_, code, s.antialias, m.blackBoxWidth + s.size, s.size * 3);
        EXPECT_EQ(cell.ink, roomy.ink) << "code 0x" << std::hex << code << ": ink outside its cell";
        return cell;
    }

    CFont* font_ = nullptr;
};

TEST_P(FontStyles, EveryGlyphsInkLiesInsideItsCell) {
    for (const std::uint16_t code : CheckedCodes()) {
        if (code == ' ') continue;  // no ink
        EXPECT_GT(font_->Measure(code).blackBoxWidth, 0) << "code 0x" << std::hex << code;
        EXPECT_GT(InCell(code).ink, 0) << "code 0x" << std::hex << code << ": no ink";
    }
}

TEST_P(FontStyles, LowStrokesReachBelowTheBaseline) {
    const int baseline = InCell('x').lastRow;  // 'x' stands on the baseline
    ASSERT_GE(baseline, 0);
    EXPECT_LT(baseline, GetParam().size - 1) << "no room below the baseline";
    const Drawn underscore = InCell('_');
    ASSERT_GT(underscore.ink, 0);
    EXPECT_GT(underscore.firstRow, baseline);
    for (const char tail : std::string("gjpqy")) EXPECT_GT(InCell(static_cast<std::uint8_t>(tail)).lastRow, baseline) << tail;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontStyles, ::testing::ValuesIn(kStyles), [](const auto& info) {
    std::string name = Describe(info.param);
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

}  // namespace
