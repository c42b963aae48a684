#include "Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <string>

#include "formats/TextConv.h"

struct CFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool emboldened = false;
    bool slanted = false;
    int baseline = 0;  // rows from the top of the line to the baseline

    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Loads a character's outline with the synthesised styles; false when it has none.
    // Outlines are not hinted: grid fitting may push a stroke past the line or flatten a thin
    // one (an underscore) to nothing, while the scaled outline stays inside the fitted line.
    bool Load(std::uint16_t sjisCode) {
        const char32_t cp = SjisCharToUnicode(sjisCode);
        if (cp == 0) return false;
        if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
        const FT_GlyphSlot slot = face->glyph;
        if (slanted) FT_GlyphSlot_Oblique(slot);
        if (emboldened) {
            // A synthesised bold widens the strokes sideways only, so the glyph keeps its line.
            const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
            FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            slot->advance.x += strength;
        }
        return true;
    }
};

namespace {

// The file and face index fontconfig picks for the name among Japanese faces.
struct Match {
    std::string file;
    int index = 0;
};

bool MatchFace(const std::string& utf8Face, bool italic, bool bold, Match& out) {
    if (!FcInit()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!utf8Face.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8Face.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        out.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
    }
    FcPatternDestroy(match);
    return found;
}

// A face's line in font units: from the baseline up to the top and down to the bottom.
struct Line {
    long ascent = 0;
    long descent = 0;
};

// The OS/2 clip box (win ascent and descent) is the line the face's makers keep their glyphs'
// ink within; a face without it gives its horizontal header's ascender and descender.
Line LineOf(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -static_cast<long>(face->descender)};
}

// The em (26.6 pixels) and the baseline row that fit a face's line into `height` rows: the
// ascent within the rows above the baseline, the descent within those below, as large as
// that allows. Both ends of the line then fall on pixel edges.
struct Fit {
    FT_F26Dot6 em = 0;
    int baseline = 0;
};

Fit FitLine(const Line& line, long unitsPerEm, int height) {
    Fit best;
    for (int baseline = 1; baseline <= height; ++baseline) {
        std::int64_t em = std::int64_t{baseline} * 64 * unitsPerEm / line.ascent;
        if (line.descent > 0) em = std::min(em, std::int64_t{height - baseline} * 64 * unitsPerEm / line.descent);
        if (em > best.em) best = {static_cast<FT_F26Dot6>(em), baseline};
    }
    return best;
}

}  // namespace

CFont::CFont(std::unique_ptr<Face> face, int height) : face_(std::move(face)), height_(height) {}
CFont::~CFont() = default;

CFont* CFont::Create(std::string_view sjisFace, int height, bool italic, bool bold) {
    if (height <= 0 || height > 1024) return nullptr;
    Match match;
    if (!MatchFace(SjisToUtf8(sjisFace), italic, bold, match)) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0) return nullptr;
    if (FT_New_Face(face->library, match.file.c_str(), match.index, &face->face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) return nullptr;
    // The height is the whole line, ascent and descent together, as glyph cells hold it; the
    // em is scaled down from it so that low strokes (descenders, underscores) stay inside.
    const Line line = LineOf(face->face);
    if (line.ascent <= 0 || line.descent < 0) return nullptr;
    const Fit fit = FitLine(line, face->face->units_per_EM, height);
    if (fit.em <= 0 || FT_Set_Char_Size(face->face, 0, fit.em, 72, 72) != 0) return nullptr;
    face->baseline = fit.baseline;
    // fontconfig may offer a regular face for a bold or italic request, expecting the
    // renderer to synthesise the style; the face's own flags tell.
    face->emboldened = bold && !(face->face->style_flags & FT_STYLE_FLAG_BOLD);
    face->slanted = italic && !(face->face->style_flags & FT_STYLE_FLAG_ITALIC);
    return new CFont(std::move(face), height);
}

void CFont::AddRef(CFont* font) {
    if (font) ++font->refs_;
}

void CFont::Release(CFont* font) {
    if (font && --font->refs_ == 0) delete font;
}

GlyphMetrics CFont::Measure(std::uint16_t sjisCode) {
    GlyphMetrics m;
    if (!face_->Load(sjisCode)) return m;
    const FT_GlyphSlot slot = face_->face->glyph;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const int left = static_cast<int>(box.xMin >> 6);          // floor
    const int right = static_cast<int>((box.xMax + 63) >> 6);  // ceiling
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    m.a = left;
    m.blackBoxWidth = std::max(0, right - left);
    m.c = advance - m.a - m.blackBoxWidth;
    return m;
}

void CFont::Render(std::uint16_t sjisCode, bool antialias, std::span<std::uint8_t> coverage, int width,
                   int height) {
    if (!face_->Load(sjisCode)) return;
    const FT_GlyphSlot slot = face_->face->glyph;
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Move the outline so that its black box starts at column 0 of the pixel grid.
    FT_Outline_Translate(&slot->outline, -((box.xMin >> 6) << 6), 0);
    // Without hints the plain rasterizer needs dropout control to keep strokes thinner than a
    // pixel (an underscore, an apostrophe at small sizes).
    if (!antialias) slot->outline.flags |= FT_OUTLINE_SMART_DROPOUTS | FT_OUTLINE_INCLUDE_STUBS;
    if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& bitmap = slot->bitmap;
    // A glyph that reaches beyond its face's clip box is moved into the cell rather than cut.
    const int rows = static_cast<int>(bitmap.rows);
    const int top = std::clamp(face_->baseline - slot->bitmap_top, 0, std::max(0, height - rows));
    for (int row = 0; row < rows; ++row) {
        const int y = top + row;
        if (y < 0 || y >= height) continue;
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
            const int x = slot->bitmap_left + col;
            if (x < 0 || x >= width) continue;
            const std::uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                           ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0)
                                           : src[col];
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = value;
        }
    }
}
