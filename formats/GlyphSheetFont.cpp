/*
 * Keeps a bitmap font as glyph records on sheets, plus a fixed map from character index to glyph
 * number, filled either by parsing an LFD image or by packing a font's glyphs for one text.
 * GlyphIndexOfCode turns a Shift-JIS code into a map index, codeMap_ turns that into a glyph
 * number, and the glyph number indexes records_. ParseLfd and BuildFromFont both call Clear, which
 * releases the derived renderer's sheets through its hook before the map and counts are reset.
 * GlyphOfCode, FindGlyph and LayOutText only read this state.
 */
#include "formats/GlyphSheetFont.h"

#include <algorithm>

#include "formats/AsciiCase.h"
#include "formats/ByteCursor.h"
#include "formats/PackSlots.h"
#include "formats/ShiftJis.h"

namespace {

// Bearings from a rasterizer are plain ints, so a value beyond the record's signed byte goes to
// the nearest end instead of wrapping: 300 becomes 127 and -200 becomes -128.
std::int8_t ClampToSignedByte(int v) { return static_cast<std::int8_t>(std::clamp(v, -128, 127)); }

// Compares exactly four bytes, the NUL included, ignoring letter case, so "lfd\0" also matches;
// the caller has already checked that four bytes were read.
bool IsLfdMagic(std::span<const std::uint8_t> m) {
    return EqualsIgnoringAsciiCase(std::string_view(reinterpret_cast<const char*>(m.data()), 4),
                                   std::string_view("LFD\0", 4));
}

}  // namespace

// One-byte codes index the map directly. A two-byte code in a listed range indexes it by its
// distance from that range's start, so 0x8041 gives 0 and 0x8100 gives 0xBF. The farthest reach is
// 0xFC4E - 0xCA23 = 12843, the map's last slot, so every index other than kNoGlyph fits
// kGlyphCodeCount. The ranges are tried in order, and a code in more than one takes the first.
std::uint16_t GlyphSheetFont::GlyphIndexOfCode(std::uint16_t code) {
    if (code <= 0xFF) return code;
    if (code >= 0x8041 && code <= 0x9FFF) return static_cast<std::uint16_t>(code - 0x8041);
    if (code >= 0xC082 && code <= 0xEEFF) return static_cast<std::uint16_t>(code - 0xC082);
    if (code >= 0xCA23 && code <= 0xFC4E) return static_cast<std::uint16_t>(code - 0xCA23);
    return kNoGlyph;
}

void GlyphSheetFont::Clear() {
    ReleaseSheets();
    records_.clear();
    codeMap_.fill(kNoGlyph);
    sheetWidth_ = sheetHeight_ = sheetCount_ = fontSize_ = glyphCount_ = 0;
}

bool GlyphSheetFont::LoadLfd(std::string_view file, std::string_view sheetSource, int textureFormat) {
    std::vector<std::uint8_t> image;
    return LoadFile(file, &image) && ParseLfd(image, sheetSource, textureFormat);
}

bool GlyphSheetFont::ParseLfd(std::span<const std::uint8_t> image, std::string_view sheetSource, int textureFormat) {
    ByteCursor cur(image);
    std::span<const std::uint8_t> magic;
    std::uint8_t fontSize = 0, sheetCount = 0;
    std::uint16_t sheetWidth = 0, sheetHeight = 0, glyphCount = 0;
    // Every header field and table is read into locals first, and the cursor's failure is checked
    // after each group, so a short or bad image returns false before Clear touches the font.
    if (!cur.Bytes(4, magic) || !IsLfdMagic(magic)) return false;
    cur.U8(fontSize);
    cur.U8(sheetCount);
    cur.U16(sheetWidth);
    cur.U16(sheetHeight);
    cur.U16(glyphCount);
    if (cur.Failed() || sheetCount > kMaxGlyphSheets) return false;
    std::array<std::uint16_t, kGlyphCodeCount> codeMap{};
    // The map is always read whole (12844 entries), whatever the glyph count; an entry past the
    // glyph count is accepted here and treated as no glyph by GlyphOfCode.
    for (std::uint16_t& glyph : codeMap) cur.U16(glyph);
    std::span<const std::uint8_t> names, records;
    // Both sizes come from the header: 3 sheets and 100 glyphs need 96 name bytes and 1200 record
    // bytes, and either running past the image's end fails the parse.
    cur.Bytes(kLfdSheetNameSize * sheetCount, names);
    cur.Bytes(kGlyphRecordSize * glyphCount, records);
    if (cur.Failed()) return false;

    Clear();
    codeMap_ = codeMap;
    fontSize_ = fontSize;
    sheetCount_ = sheetCount;
    sheetWidth_ = sheetWidth;
    sheetHeight_ = sheetHeight;
    glyphCount_ = glyphCount;
    records_.resize(glyphCount);
    ByteCursor rec(records);
    for (GlyphRecord& r : records_) {
        std::uint8_t a = 0, c = 0;
        rec.U8(r.sheet);
        rec.U8(a);
        rec.U8(r.cellWidth);
        rec.U8(c);
        rec.U16(r.left);
        rec.U16(r.top);
        rec.U16(r.right);
        rec.U16(r.bottom);
        r.a = static_cast<std::int8_t>(a);  // bearings are signed
        r.c = static_cast<std::int8_t>(c);
    }
    // An empty source loads no sheets but keeps the records. LoadSheet returns nothing, so a sheet
    // it cannot load does not fail the parse.
    if (!sheetSource.empty()) {
        for (int i = 0; i < sheetCount; ++i) {
            const auto* field = reinterpret_cast<const char*>(names.data()) + kLfdSheetNameSize * static_cast<std::size_t>(i);
            const std::string_view raw(field, kLfdSheetNameSize);
            // A name runs to its first NUL; a name filling all 32 bytes has none, find gives npos,
            // and the whole field is used.
            LoadSheet(i, std::string(raw.substr(0, raw.find('\0'))), sheetSource, textureFormat);
        }
    }
    return true;
}

bool GlyphSheetFont::BuildFromFont(std::string_view text, GlyphRasterizer& font, bool antialias) {
    text = text.substr(0, text.find('\0'));  // texts end at their terminator
    Clear();
    antialias_ = antialias;
    const int size = font.FontSize();
    const int cell = size + 2;
    if (size <= 0 || cell > 255) return false;  // a cell must fit the records' byte fields

    // The least square power-of-two sheet that holds every byte of the text as a full cell.
    const std::uint64_t need = static_cast<std::uint64_t>(text.size()) * static_cast<std::uint64_t>(cell * cell);
    // For example, 100 bytes of text at a cell of 18 need 32400 pixels: 128 squared is 16384, too
    // few, so side doubles to 256 and is then cut to the renderer's maximum. Counting bytes, not
    // characters, overestimates for two-byte and repeated characters.
    std::uint64_t side = 1;
    while (side * side < need && side < (1u << 16)) side *= 2;
    sheetWidth_ = static_cast<int>(std::min<std::uint64_t>(side, static_cast<std::uint64_t>(MaxSheetWidth())));
    sheetHeight_ = static_cast<int>(std::min<std::uint64_t>(side, static_cast<std::uint64_t>(MaxSheetHeight())));
    fontSize_ = size;
    // Rows stay within the sheet's height as well as its width.
    const int rows = std::min({sheetWidth_ / cell, sheetHeight_ / cell, kGlyphRowLimit});
    // Sized for every map slot, the most distinct glyphs any text can have, so glyphCount_ can
    // index the records without the vector growing.
    records_.assign(kGlyphCodeCount, GlyphRecord{});
    // An empty text passes even with no rows and still asks for one sheet below.
    if (rows <= 0 && !text.empty()) return false;

    // Every glyph is measured and given its place before any sheet is made, so that the sheets
    // a text needs are known (and may be refused) before they take memory.
    std::vector<std::uint16_t> codes;  // by glyph number
    std::array<int, kGlyphRowLimit> rowFill{};
    int sheet = 0;
    while (!text.empty()) {
        std::uint16_t code = 0;
        const int length = SjisNextChar(text, &code);
        text.remove_prefix(static_cast<std::size_t>(length));
        if (length == 1 && IsSjisLeadByte(static_cast<std::uint8_t>(code))) break;  // a cut-off lead byte
        const std::uint16_t index = GlyphIndexOfCode(code);
        // A character already on a sheet is neither measured nor drawn again.
        if (index == kNoGlyph || codeMap_[index] != kNoGlyph) continue;

        const GlyphMetrics m = font.Measure(code);
        // Clamping to 253 keeps cellWidth (the black box plus a pixel on each side) within its
        // byte field at 255 or less; a negative width counts as 0.
        const int blackBox = std::clamp(m.blackBoxWidth, 0, 253);
        const int cellWidth = blackBox + 2;
        // The packing below needs fill + width to stay below the sheet width, so a glyph as wide
        // as the sheet would open sheets until refused; this fails it at once.
        if (cellWidth >= sheetWidth_) return false;  // could never fit a row
        int row = 0;
        // First fit on the current sheet: rows are tried from the top, and when every row is full
        // a new sheet starts with all rows empty, so earlier sheets are never revisited. On a
        // 256-wide sheet, a row holding 240 pixels refuses a 16-wide cell (256 is not below 256)
        // but takes a 15-wide one.
        while (rowFill[static_cast<std::size_t>(row)] + cellWidth >= sheetWidth_) {
            if (++row < rows) continue;
            if (sheet + 1 >= kMaxGlyphSheets - 1) return false;  // the 32nd sheet is refused
            ++sheet;
            rowFill.fill(0);
            row = 0;
        }

        const int left = rowFill[static_cast<std::size_t>(row)];
        const int top = row * cell;
        GlyphRecord& r = records_[static_cast<std::size_t>(glyphCount_)];
        r.sheet = static_cast<std::uint8_t>(sheet);
        r.a = ClampToSignedByte(m.a);
        r.cellWidth = static_cast<std::uint8_t>(cellWidth);
        r.c = ClampToSignedByte(m.c);
        r.left = static_cast<std::uint16_t>(left);
        r.top = static_cast<std::uint16_t>(top);
        r.right = static_cast<std::uint16_t>(left + cellWidth);
        r.bottom = static_cast<std::uint16_t>(top + cell);
        // Glyph numbers are handed out in first-seen order, and codes keeps the same order so that
        // the drawing pass can pair each record with its character.
        codeMap_[index] = static_cast<std::uint16_t>(glyphCount_++);
        codes.push_back(code);
        rowFill[static_cast<std::size_t>(row)] += cellWidth;
    }

    const int sheets = sheet + 1;
    // The renderer may refuse the count and size here, before any sheet takes memory.
    if (!MayCreateSheets(sheets, sheetWidth_, sheetHeight_)) return false;
    for (int i = 0; i < sheets; ++i) {
        if (!CreateSheet(i, sheetWidth_, sheetHeight_)) return false;
        // The count follows each sheet that is made, so a failure midway leaves sheetCount_ at the
        // sheets that actually exist.
        sheetCount_ = i + 1;
    }
    std::vector<std::uint8_t> coverage;
    for (std::size_t glyph = 0; glyph < codes.size(); ++glyph) {
        const GlyphRecord& r = records_[glyph];
        const int blackBox = r.cellWidth - 2;
        // A glyph with no black box keeps its cell for spacing but has nothing to draw.
        if (blackBox <= 0) continue;
        // The coverage is the black box wide and the font size tall, with no margin, and it is
        // drawn one pixel in from the cell's top-left corner.
        coverage.assign(static_cast<std::size_t>(blackBox) * static_cast<std::size_t>(size), 0);
        font.Render(codes[glyph], antialias_, coverage, blackBox, size);
        DrawGlyph(r.sheet, r.left + 1, r.top + 1, coverage, blackBox, size);
    }
    return true;
}

const GlyphRecord* GlyphSheetFont::GlyphOfCode(std::uint16_t code) const {
    const std::uint16_t index = GlyphIndexOfCode(code);
    if (index == kNoGlyph) return nullptr;
    const std::uint16_t glyph = codeMap_[index];
    // An LFD map entry can name a glyph past the records that were read; such an entry counts as
    // no glyph instead of indexing beyond them.
    if (glyph == kNoGlyph || glyph >= glyphCount_) return nullptr;
    return &records_[glyph];
}

bool GlyphSheetFont::FindGlyph(std::string_view text, int* outA, int* outCellWidth, int* outC) const {
    const GlyphRecord* r = GlyphOfCode(SjisCodeAt(text));
    if (!r) return false;
    if (outA) *outA = r->a;
    if (outCellWidth) *outCellWidth = r->cellWidth;
    if (outC) *outC = r->c;
    return true;
}

void GlyphSheetFont::LayOutText(std::string_view text, float x, float y, int spacing, bool halfWidth,
                                const std::function<void(const GlyphRecord&, float, float)>& place) const {
    text = text.substr(0, text.find('\0'));  // texts end at their terminator
    // With font size 16 and spacing 2 the advance is 18, so a tab moves the pen 72 and a space
    // moves it 9.
    const float advance = static_cast<float>(fontSize_ + spacing);
    float penX = x, penY = y;
    while (!text.empty()) {
        std::uint16_t code = 0;
        const int length = SjisNextChar(text, &code);
        text.remove_prefix(static_cast<std::size_t>(length));
        if (length == 1 && IsSjisLeadByte(static_cast<std::uint8_t>(code))) break;  // a cut-off lead byte
        // Control codes and space are handled before any lookup, so they move the pen and never
        // draw, even when the font has glyphs for them.
        switch (code) {
            case 8: penX -= advance; continue;
            case 9: penX += 4.0f * advance; continue;
            case 10:
            case 13:
                penX = x;
                penY += static_cast<float>(fontSize_);
                continue;
            case 32: penX += advance * 0.5f; continue;
            default: break;
        }
        const GlyphRecord* r = GlyphOfCode(code);
        if (!r) {
            penX += advance;
            continue;
        }
        // The A bearing shifts only where the cell is placed; the pen then moves by the fixed
        // advance, not by the glyph's own widths.
        place(*r, penX + static_cast<float>(r->a), penY);
        penX += (halfWidth && code <= 0xFF) ? advance * 0.5f : advance;
    }
}
