#include "formats/GlyphSheetFont.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "DataTestSupport.h"
#include "LfdFixture.h"
#include "tools/image/LfdWriter.h"
#include "tools/pack/LzssEncoder.h"

namespace {

// A glyph font that records what it is asked to do with its sheets.
class RecordingFont final : public GlyphSheetFont {
public:
    int maxWidth = 4096, maxHeight = 4096;
    int maySheets = 32;                                              // sheets it lets a build make
    std::vector<std::tuple<int, int, int>> asked;                   // sheet count, width, height
    std::vector<std::tuple<int, std::string, std::string>> loaded;  // index, name, source
    std::vector<std::pair<int, int>> created;                      // sheet sizes
    std::vector<std::tuple<int, int, int>> drawn;                  // sheet, x, y

private:
    void LoadSheet(int index, const std::string& name, std::string_view source, int) override {
        loaded.emplace_back(index, name, std::string(source));
    }
    bool MayCreateSheets(int count, int width, int height) override {
        asked.emplace_back(count, width, height);
        return count <= maySheets;
    }
    bool CreateSheet(int, int width, int height) override {
        created.emplace_back(width, height);
        return true;
    }
    void DrawGlyph(int sheet, int x, int y, std::span<const std::uint8_t>, int, int) override {
        drawn.emplace_back(sheet, x, y);
    }
    void ReleaseSheets() override {
        loaded.clear();
        created.clear();
        drawn.clear();
    }
    int MaxSheetWidth() const override { return maxWidth; }
    int MaxSheetHeight() const override { return maxHeight; }
};

// A font whose characters are `width` pixels wide unless listed otherwise, with A = 1, C = 2.
class FakeRasterizer final : public GlyphRasterizer {
public:
    explicit FakeRasterizer(int size, int width) : size_(size), width_(width) {}
    std::map<std::uint16_t, int> widths;
    int renders = 0;

    int FontSize() const override { return size_; }
    GlyphMetrics Measure(std::uint16_t code) override {
        const auto it = widths.find(code);
        return {1, it == widths.end() ? width_ : it->second, 2};
    }
    void Render(std::uint16_t, bool, std::span<std::uint8_t> coverage, int, int) override {
        ++renders;
        std::fill(coverage.begin(), coverage.end(), 255);
    }

private:
    int size_, width_;
};

TEST(GlyphSheetFont, CodeIndexes) {
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {0x41, 0x41},   {0x00, 0x00},     {0xFF, 0xFF},     {0x0100, kNoGlyph}, {0x8040, kNoGlyph},
        {0x8041, 0},    {0x8140, 255},    {0x889F, 0x85E},  {0x9FFC, 8123},     {0x9FFF, 8126},
        {0xA0A0, kNoGlyph}, {0xC082, 0},  {0xE040, 8126},   {0xEEFF, 11901},    {0xEF00, 9437},
        {0xFA40, 12317}, {0xFC4B, 12840}, {0xFC4E, 12843},  {0xFC4F, kNoGlyph}, {0xFD40, kNoGlyph},
    };
    for (const auto& [code, index] : cases) EXPECT_EQ(GlyphSheetFont::GlyphIndexOfCode(code), index) << std::hex << code;
}

std::vector<std::uint8_t> Encode(const LfdFont& f) {
    std::string error;
    auto bytes = EncodeLfd(f, &error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

TEST(GlyphSheetFont, LfdFileLayout) {
    const std::vector<std::uint8_t> bytes = Encode(SmallLfd());
    const auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    ASSERT_EQ(bytes.size(), 12u + 25688u + 2 * 32 + 2 * 12);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("LFD\0", 4));
    EXPECT_EQ(bytes[4], 16) << "font size";
    EXPECT_EQ(bytes[5], 2) << "sheet count";
    EXPECT_EQ(u16(6), 256) << "sheet width";
    EXPECT_EQ(u16(8), 128) << "sheet height";
    EXPECT_EQ(u16(10), 2) << "glyph count";
    EXPECT_EQ(u16(12 + 2 * 'A'), 0) << "code map by code index";
    EXPECT_EQ(u16(12 + 2 * 'C'), 0xFFFF);
    EXPECT_EQ(u16(12 + 2 * GlyphSheetFont::GlyphIndexOfCode(0x82A0)), 1);
    EXPECT_EQ(std::string(bytes.begin() + 25700, bytes.begin() + 25732), "font0" + std::string(27, '\0'));
    EXPECT_EQ(std::string(bytes.begin() + 25732, bytes.begin() + 25737), "font1");
    // The second record: sheet, A, cell width, C, then left, top, right, bottom.
    const std::size_t record = 25700 + 64 + 12;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(record), bytes.end()),
              (std::vector<std::uint8_t>{1, 3, 18, 0, 20, 0, 0, 0, 38, 0, 18, 0}));
}

TEST(GlyphSheetFont, ReadsAnLfdImage) {
    RecordingFont font;
    ASSERT_TRUE(font.ParseLfd(Encode(SmallLfd()), ".tga", 14));
    EXPECT_EQ(font.GetFontSize(), 16);
    EXPECT_EQ(font.SheetCount(), 2);
    EXPECT_EQ(font.SheetWidth(), 256);
    EXPECT_EQ(font.SheetHeight(), 128);
    EXPECT_EQ(font.GlyphCount(), 2);
    using Load = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(font.loaded, (std::vector<Load>{{0, "font0", ".tga"}, {1, "font1", ".tga"}}));

    int a = 99, cell = 99, c = 99;
    ASSERT_TRUE(font.FindGlyph("A", &a, &cell, &c));
    EXPECT_EQ(a, -2) << "bearings are signed";
    EXPECT_EQ(cell, 10);
    EXPECT_EQ(c, -1);
    ASSERT_TRUE(font.FindGlyph("\x82\xA0 and more", &a, nullptr, nullptr));
    EXPECT_EQ(a, 3);
    for (const char* missing : {"B", "C", ""}) {
        a = cell = c = 99;
        EXPECT_FALSE(font.FindGlyph(missing, &a, &cell, &c)) << missing;
        EXPECT_EQ(a + cell + c, 297) << "out-parameters stay untouched";
    }

    // A LAG archive as the source names its entries; no source loads no sheets.
    ASSERT_TRUE(font.ParseLfd(Encode(SmallLfd()), "fonts.lag", 14));
    EXPECT_EQ(font.loaded, (std::vector<Load>{{0, "font0", "fonts.lag"}, {1, "font1", "fonts.lag"}}));
    ASSERT_TRUE(font.ParseLfd(Encode(SmallLfd()), "", 14));
    EXPECT_TRUE(font.loaded.empty());
}

TEST(GlyphSheetFont, RefusesMalformedLfdImages) {
    const std::vector<std::uint8_t> good = Encode(SmallLfd());
    const auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
    auto badMagic = good;
    badMagic[3] = 'X';
    auto tooManySheets = good;
    tooManySheets[5] = 33;
    auto moreGlyphs = good;
    moreGlyphs[10] = 3;  // three records claimed, two present
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"wrong magic", badMagic},
        {"header cut", cut(10)},
        {"code map cut", cut(12 + 25688 - 1)},
        {"sheet names cut", cut(12 + 25688 + 40)},
        {"records cut", cut(good.size() - 1)},
        {"more than 32 sheets", tooManySheets},
        {"records past the end", moreGlyphs},
    };
    for (const auto& [what, bytes] : cases) {
        RecordingFont font;
        EXPECT_FALSE(font.ParseLfd(bytes, ".tga", 14)) << what;
        EXPECT_TRUE(font.loaded.empty()) << what;
    }
    auto lower = good;
    lower[0] = 'l', lower[1] = 'f', lower[2] = 'd';
    RecordingFont font;
    EXPECT_TRUE(font.ParseLfd(lower, ".tga", 14)) << "the magic ignores letter case";
}

using LfdFile = InTempFolder;

TEST_F(LfdFile, LoadsThroughTheDataLookupPackedOrNot) {
    WriteFile("data/font/font.lfd", LzssPack(Encode(SmallLfd())));
    RegisterPack(2, "data\\font", "font.bin");
    RecordingFont font;
    ASSERT_TRUE(font.LoadLfd("font.lfd", ".tga", 14));
    EXPECT_TRUE(font.FindGlyph("A", nullptr, nullptr, nullptr));
    EXPECT_FALSE(font.LoadLfd("bigfont.lfd", ".tga", 14));
}

// Glyphs are packed into rows of cells of size + 2 pixels, left to right, one per distinct
// character, onto the least square power-of-two sheet that holds the text's bytes.
TEST(GlyphSheetFont, BuildsSheetsForTheCharactersOfAText) {
    RecordingFont font;
    FakeRasterizer raster(16, 9);
    ASSERT_TRUE(font.BuildFromFont("ABCDEF", raster, true));
    EXPECT_EQ(font.created, (std::vector<std::pair<int, int>>{{64, 64}})) << "6 x 18 x 18 = 1944 <= 64 x 64";
    EXPECT_EQ(font.GlyphCount(), 6);
    EXPECT_EQ(font.GetFontSize(), 16);
    // Cells are 11 wide and a row takes one while fill + 11 < 64: the sixth starts row 1.
    const GlyphRecord* f = font.GlyphOfCode('F');
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::tie(f->left, f->top, f->right, f->bottom), std::make_tuple(0, 18, 11, 36));
    const GlyphRecord* e = font.GlyphOfCode('E');
    EXPECT_EQ(std::tie(e->sheet, e->a, e->cellWidth, e->c, e->left, e->top, e->right, e->bottom),
              std::make_tuple(0, 1, 11, 2, 44, 0, 55, 18));
    EXPECT_EQ(font.drawn[4], std::make_tuple(0, 45, 1));
    EXPECT_EQ(font.GlyphOfCode('G'), nullptr);

    // A repeated character is drawn and recorded once; a cut-off lead byte and a code
    // without an index are skipped.
    FakeRasterizer again(16, 8);
    ASSERT_TRUE(font.BuildFromFont("ABAB\x82\xA0\x82\xA0\xFD\x40\x82", again, false));
    EXPECT_EQ(font.GlyphCount(), 3);
    EXPECT_EQ(again.renders, 3);
    EXPECT_NE(font.GlyphOfCode(0x82A0), nullptr);
}

TEST(GlyphSheetFont, KeepsRowsInsideShortSheets) {
    RecordingFont font;
    font.maxHeight = 20;  // one row of 18-pixel cells
    FakeRasterizer raster(16, 20);
    ASSERT_TRUE(font.BuildFromFont("ABCDEFGHIJ", raster, true));
    EXPECT_EQ(font.SheetWidth(), 64);
    EXPECT_EQ(font.SheetHeight(), 20);
    for (char ch = 'A'; ch <= 'J'; ++ch) {
        const GlyphRecord* r = font.GlyphOfCode(static_cast<std::uint16_t>(ch));
        ASSERT_NE(r, nullptr) << ch;
        EXPECT_EQ(r->top, 0) << ch;
        EXPECT_LE(r->bottom, 20) << ch;
    }
    EXPECT_EQ(font.SheetCount(), 5) << "two 22-pixel cells to a 64-pixel row";
}

TEST(GlyphSheetFont, RefusesTextsNeedingMoreThan31Sheets) {
    // Sheets of 32 x 32 hold one row of one 20-pixel cell: a sheet per character.
    const auto text = [](int count) {
        std::string t;
        for (int i = 0; i < count; ++i) t += static_cast<char>('!' + i);
        return t;
    };
    for (const auto& [count, fits] : {std::pair{31, true}, std::pair{32, false}}) {
        RecordingFont font;
        font.maxWidth = font.maxHeight = 32;
        FakeRasterizer raster(16, 18);
        EXPECT_EQ(font.BuildFromFont(text(count), raster, true), fits) << count;
        if (fits) {
            EXPECT_EQ(font.SheetCount(), 31);
        }
        // A text that needs too many sheets is refused before it draws anything.
        EXPECT_EQ(font.created.size(), fits ? 31u : 0u) << count;
        EXPECT_EQ(raster.renders, fits ? 31 : 0) << count;
    }
    // A glyph wider than a sheet can never be placed.
    RecordingFont font;
    font.maxWidth = 32;
    FakeRasterizer wide(16, 40);
    EXPECT_FALSE(font.BuildFromFont("W", wide, true));
}

// The renderer weighs the sheets a text needs, once every glyph has its place, and may refuse
// them before any is made.
TEST(GlyphSheetFont, TheRendererMayRefuseTheSheetsBeforeAnyIsMade) {
    const std::string text = "ABCDEFGHIJ";  // two 22-pixel cells to a 64 x 20 sheet: 5 sheets
    for (const auto& [allowed, built] : {std::pair{5, true}, std::pair{4, false}}) {
        RecordingFont font;
        font.maxHeight = 20;
        font.maySheets = allowed;
        FakeRasterizer raster(16, 20);
        EXPECT_EQ(font.BuildFromFont(text, raster, true), built) << allowed;
        EXPECT_EQ(font.asked, (std::vector<std::tuple<int, int, int>>{{5, 64, 20}})) << allowed;
        EXPECT_EQ(font.created.size(), built ? 5u : 0u) << allowed;
        EXPECT_EQ(font.drawn.size(), built ? 10u : 0u) << allowed;
        EXPECT_EQ(raster.renders, built ? 10 : 0) << allowed;
    }
}

// The pen: where each glyph lands for a table of texts (font size 10; 'A' has A = 1, 'B'
// has A = -1, the two-byte 0x82A0 has A = 0; 'C' has no glyph).
TEST(GlyphSheetFont, PenRules) {
    LfdFont f;
    f.fontSize = 10;
    f.codeMap.fill(kNoGlyph);
    f.codeMap['A'] = 0;
    f.codeMap['B'] = 1;
    f.codeMap[GlyphSheetFont::GlyphIndexOfCode(0x82A0)] = 2;
    f.records = {GlyphRecord{0, 1, 8, 0, 0, 0, 8, 12}, GlyphRecord{0, -1, 8, 0, 8, 0, 16, 12},
                 GlyphRecord{0, 0, 12, 0, 16, 0, 28, 12}};
    RecordingFont font;
    ASSERT_TRUE(font.ParseLfd(Encode(f), "", 0));

    using Placed = std::vector<std::tuple<int, float, float>>;  // record left, x, y
    struct Case {
        std::string_view text;
        int spacing;
        bool halfWidth;
        Placed expected;
    } cases[] = {
        {"AB", 0, false, {{0, 101, 50}, {8, 109, 50}}},
        {"A B", 0, false, {{0, 101, 50}, {8, 114, 50}}},
        {"A\bB", 0, false, {{0, 101, 50}, {8, 99, 50}}},
        {"\tA", 0, false, {{0, 141, 50}}},
        {"A\nB", 0, false, {{0, 101, 50}, {8, 99, 60}}},
        {"A\r\nB", 0, false, {{0, 101, 50}, {8, 99, 70}}},
        {"CA", 0, false, {{0, 111, 50}}},
        {"A\x82", 0, false, {{0, 101, 50}}},
        {std::string_view("A\0B", 3), 0, false, {{0, 101, 50}}},
        {"\x82\xA0" "A", 0, false, {{16, 100, 50}, {0, 111, 50}}},
        {"AB", 2, false, {{0, 101, 50}, {8, 111, 50}}},
        {"AB", 0, true, {{0, 101, 50}, {8, 104, 50}}},
        {"\x82\xA0" "A", 0, true, {{16, 100, 50}, {0, 111, 50}}},
        {"A\nA", 2, false, {{0, 101, 50}, {0, 101, 60}}},
    };
    for (const Case& c : cases) {
        Placed placed;
        font.LayOutText(c.text, 100.0f, 50.0f, c.spacing, c.halfWidth,
                        [&](const GlyphRecord& r, float x, float y) { placed.emplace_back(r.left, x, y); });
        EXPECT_EQ(placed, c.expected) << c.text << " spacing " << c.spacing << " half " << c.halfWidth;
    }
}

}  // namespace
