/*
 * Turns glyph fonts into LFD data. PictureSheetFont gives GlyphSheetFont in-memory ARGB pictures
 * as its sheets. BuildLfdFont has it draw the characters, then copies the font size, sheet size,
 * sheets, code map and used glyph records into an LfdFont, naming the sheets by prefix and index.
 * EncodeLfd checks an LfdFont against the format's limits and writes its header, code map, sheet
 * names and glyph records. BuildLfdFontFromFace creates a system face, builds an antialiased font
 * from it and releases the face.
 */
#include "tools/image/LfdWriter.h"

#include "kit/render/Font.h"
#include "tools/pack/ByteWriter.h"

namespace {

// A glyph font whose run-time sheets are pictures in memory.
class PictureSheetFont final : public GlyphSheetFont {
public:
    std::vector<kit::Picture> sheets;

private:
    void LoadSheet(int, const std::string&, std::string_view, int) override {}
    // The vector is resized to index + 1 and back() is filled, so each call sets up sheet number
    // index. Every sheet starts as all-zero pixels, which is transparent black.
    bool CreateSheet(int index, int width, int height) override {
        sheets.resize(static_cast<std::size_t>(index) + 1);
        sheets.back() = kit::Picture{width, height,
                                     kit::PixelVector(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u)};
        return true;
    }
    // The glyph is clipped at the sheet's right and bottom edges. Each coverage byte becomes the
    // alpha over white: coverage 0x80 gives 0x80FFFFFF. The coverage rows are width bytes apart.
    void DrawGlyph(int sheet, int x, int y, std::span<const std::uint8_t> coverage, int width, int height) override {
        kit::Picture& p = sheets[static_cast<std::size_t>(sheet)];
        for (int row = 0; row < height && y + row < p.height; ++row)
            for (int col = 0; col < width && x + col < p.width; ++col)
                p.argb[static_cast<std::size_t>(y + row) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x + col)] =
                    static_cast<std::uint32_t>(coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)]) << 24 | 0xFFFFFFu;
    }
    void ReleaseSheets() override { sheets.clear(); }
    // Sheets of a prepared font stay small enough for any device.
    int MaxSheetWidth() const override { return 1024; }
    int MaxSheetHeight() const override { return 1024; }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeLfd(const LfdFont& font, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    // The size is written as a single byte.
    if (font.fontSize < 1 || font.fontSize > 255) return fail("font size must be 1 to 255");
    // The sheet count is also written as a single byte, and kMaxGlyphSheets bounds it.
    if (font.sheetNames.size() > kMaxGlyphSheets) return fail("more than 32 sheets");
    if (font.sheetWidth < 0 || font.sheetWidth > 0xFFFF || font.sheetHeight < 0 || font.sheetHeight > 0xFFFF)
        return fail("sheet size must fit 16 bits");
    // The glyph count is written as a 16-bit field.
    if (font.records.size() > 0xFFFF) return fail("more than 65535 glyphs");
    ByteWriter out;
    out.Append(std::string_view("LFD\0", 4));
    out.U8(static_cast<std::uint8_t>(font.fontSize));
    out.U8(static_cast<std::uint8_t>(font.sheetNames.size()));
    out.U16(static_cast<std::uint16_t>(font.sheetWidth));
    out.U16(static_cast<std::uint16_t>(font.sheetHeight));
    out.U16(static_cast<std::uint16_t>(font.records.size()));
    // The whole code map is written, kGlyphCodeCount entries of two bytes each.
    for (std::uint16_t glyph : font.codeMap) out.U16(glyph);
    for (const std::string& name : font.sheetNames) {
        // This check runs during writing; a failure drops the partly written bytes along with
        // everything else.
        if (name.size() >= kLfdSheetNameSize) return fail("sheet name '" + name + "' is longer than 31 bytes");
        out.Field(name, kLfdSheetNameSize);
    }
    // Each record takes twelve bytes: four single bytes (sheet, a, cell width, c), with a and c
    // cast to a byte, followed by the four 16-bit rectangle edges.
    for (const GlyphRecord& r : font.records) {
        out.U8(r.sheet);
        out.U8(static_cast<std::uint8_t>(r.a));
        out.U8(r.cellWidth);
        out.U8(static_cast<std::uint8_t>(r.c));
        out.U16(r.left);
        out.U16(r.top);
        out.U16(r.right);
        out.U16(r.bottom);
    }
    return std::move(out.Bytes());
}

std::optional<LfdFont> BuildLfdFont(GlyphRasterizer& rasterizer, std::string_view sjisCharacters,
                                    std::string_view sheetPrefix, bool antialias, std::string* error) {
    PictureSheetFont font;
    if (!font.BuildFromFont(sjisCharacters, rasterizer, antialias)) {
        if (error) *error = "the characters do not fit 31 sheets at this size";
        return std::nullopt;
    }
    LfdFont out;
    out.fontSize = font.GetFontSize();
    out.sheetWidth = font.SheetWidth();
    out.sheetHeight = font.SheetHeight();
    // The sheets are moved only after the sizes have been read, which leaves the temporary font
    // without pictures.
    out.sheets = std::move(font.sheets);
    // A prefix of "font" with three sheets gives the names font0, font1 and font2.
    for (std::size_t i = 0; i < out.sheets.size(); ++i) out.sheetNames.push_back(std::string(sheetPrefix) + std::to_string(i));
    out.codeMap = font.CodeMap();
    // Only the first GlyphCount records are copied, which leaves out any further entries Records()
    // holds.
    out.records.assign(font.Records().begin(), font.Records().begin() + font.GlyphCount());
    return out;
}

std::optional<LfdFont> BuildLfdFontFromFace(std::string_view sjisFace, int size, bool bold,
                                            std::string_view sjisCharacters, std::string_view sheetPrefix,
                                            std::string* error) {
    CFont* face = CFont::Create(sjisFace, size, false, bold);
    if (!face) {
        if (error) *error = "no usable font face at this size";
        return std::nullopt;
    }
    auto font = BuildLfdFont(*face, sjisCharacters, sheetPrefix, true, error);
    // The face is released whether or not the build succeeded, and only then is the result
    // returned.
    CFont::Release(face);
    return font;
}
