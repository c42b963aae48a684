#pragma once
// Glyph-sheet fonts: pictures of a font's characters on up to 32 sheets, a record per glyph
// and a map from character code to glyph. Filled from an LFD file or built at run time from
// a font for exactly the characters of one text. The kit's text renderers derive from
// `GlyphSheetFont` and supply the sheets (textures) through its protected hooks.
//
// LFD file (little-endian; read whole, so it may be LZSS-packed):
//
//   "LFD\0" (letter case ignored) | font size u8 | sheet count u8 (<= 32) | sheet width u16 |
//   sheet height u16 | glyph count u16 | code map: 12844 x u16 glyph numbers (0xFFFF none) |
//   sheet names: 32 bytes each, NUL-padded | glyph records: 12 bytes each
//
//   glyph record: sheet u8 | A (left bearing) i8 | cell width u8 | C (right bearing) i8 |
//                 left u16 | top u16 | right u16 (exclusive) | bottom u16 (exclusive)

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kGlyphCodeCount = 12844;
inline constexpr int kMaxGlyphSheets = 32;
inline constexpr int kGlyphRowLimit = 1024;
inline constexpr std::size_t kLfdHeaderSize = 12;
inline constexpr std::size_t kLfdSheetNameSize = 32;
inline constexpr std::size_t kGlyphRecordSize = 12;
inline constexpr std::uint16_t kNoGlyph = 0xFFFF;

struct GlyphRecord {
    std::uint8_t sheet = 0xFF;
    std::int8_t a = 0;              // left bearing in pixels
    std::uint8_t cellWidth = 0;     // black-box width + 2
    std::int8_t c = 0;              // right bearing in pixels
    std::uint16_t left = 0, top = 0, right = 0, bottom = 0;  // cell on the sheet
};

// A character's ABC widths in pixels: where its black box starts after the pen, how wide it
// is, and where the pen stands after it relative to the box's right edge.
struct GlyphMetrics {
    int a = 0;
    int blackBoxWidth = 0;
    int c = 0;
};

// The font a run-time glyph font is drawn with.
class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    // The line height and base advance in pixels.
    virtual int FontSize() const = 0;
    virtual GlyphMetrics Measure(std::uint16_t sjisCode) = 0;
    // Renders a character as 8-bit coverage into a width x height cell (rows of `width`
    // bytes): the black box's left edge at column 0, the top of the line at row 0.
    virtual void Render(std::uint16_t sjisCode, bool antialias, std::span<std::uint8_t> coverage, int width,
                        int height) = 0;
};

class GlyphSheetFont {
public:
    GlyphSheetFont() = default;
    virtual ~GlyphSheetFont() = default;
    GlyphSheetFont(const GlyphSheetFont&) = delete;
    GlyphSheetFont& operator=(const GlyphSheetFont&) = delete;

    // The map index of a Shift-JIS code; kNoGlyph when the code has none.
    static std::uint16_t GlyphIndexOfCode(std::uint16_t code);

    // Reads an LFD file through the data lookup and parses it; false when missing or bad.
    bool LoadLfd(std::string_view file, std::string_view sheetSource, int textureFormat);
    // Reads an LFD image. sheetSource: ".ext" takes sheet i from the picture file named by
    // sheet name i followed by the extension; any other text names a LAG archive whose
    // entries are named by the sheet names; empty loads no sheets. A sheet that cannot be
    // loaded stays empty. False (and the font unchanged) for a malformed image: wrong magic,
    // more than 32 sheets, names or records that run past its end.
    bool ParseLfd(std::span<const std::uint8_t> image, std::string_view sheetSource, int textureFormat);
    // Draws the characters of text (up to its first NUL) with the font onto new sheets, one
    // glyph per distinct character. False when the font cannot be used, the text needs more than
    // 31 sheets or the renderer refuses the sheets it needs (in these cases no sheet is made), or
    // when a sheet cannot be made.
    bool BuildFromFont(std::string_view text, GlyphRasterizer& font, bool antialias);

    // The record of a Shift-JIS code, or null when it has no glyph.
    const GlyphRecord* GlyphOfCode(std::uint16_t code) const;
    // A, cell width and C of the first character of text (each optional); false, leaving
    // them untouched, when it has no glyph.
    bool FindGlyph(std::string_view text, int* outA, int* outCellWidth, int* outC) const;
    int GetFontSize() const { return fontSize_; }
    int SheetWidth() const { return sheetWidth_; }
    int SheetHeight() const { return sheetHeight_; }
    int SheetCount() const { return sheetCount_; }
    int GlyphCount() const { return glyphCount_; }
    const std::array<std::uint16_t, kGlyphCodeCount>& CodeMap() const { return codeMap_; }
    // The glyph records by glyph number; the first GlyphCount() are in use.
    const std::vector<GlyphRecord>& Records() const { return records_; }

    // Lays a text out from (x, y), its first line's top-left: for each character with a
    // glyph, calls place(record, left, top) where its cell is drawn unscaled. advance = font
    // size + spacing. 8 moves the pen back one advance, 9 forward four, 10 and 13 return it
    // to x one font size lower, a space moves it half an advance, a character without a glyph
    // one advance, a glyph one advance (half when halfWidth is set and the code is one byte).
    // The text ends at its first NUL; a lead byte cut off at its end is dropped.
    void LayOutText(std::string_view text, float x, float y, int spacing, bool halfWidth,
                    const std::function<void(const GlyphRecord&, float, float)>& place) const;

protected:
    // Sheet hooks of the renderer. Sheet i of an LFD font from its name and source.
    virtual void LoadSheet(int index, const std::string& name, std::string_view sheetSource, int textureFormat) = 0;
    // Whether a run-time font may make `count` sheets of width x height: asked once every glyph
    // has its place, before the first sheet is made. A refusal fails the build.
    virtual bool MayCreateSheets(int /*count*/, int /*width*/, int /*height*/) { return true; }
    // A new transparent sheet of a run-time font; false when it cannot be made.
    virtual bool CreateSheet(int index, int width, int height) = 0;
    // White coverage of one glyph onto a run-time sheet at (x, y).
    virtual void DrawGlyph(int sheet, int x, int y, std::span<const std::uint8_t> coverage, int width, int height) = 0;
    virtual void ReleaseSheets() = 0;
    // The largest sheet the renderer can make.
    virtual int MaxSheetWidth() const = 0;
    virtual int MaxSheetHeight() const = 0;

private:
    void Clear();

    std::vector<GlyphRecord> records_;
    std::array<std::uint16_t, kGlyphCodeCount> codeMap_{};
    int sheetWidth_ = 0;
    int sheetHeight_ = 0;
    int sheetCount_ = 0;
    int fontSize_ = 0;
    int glyphCount_ = 0;
    bool antialias_ = false;
};
