#include "Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <string>

#include "formats/TextConv.h"

struct CFont::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool emboldened = false;
    bool slanted = false;
    int ascent = 0;  // pixels from the top of the line to the baseline

    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Loads a character's outline with the synthesised styles; false when it has none.
    bool Load(std::uint16_t sjisCode) {
        const char32_t cp = SjisCharToUnicode(sjisCode);
        if (cp == 0) return false;
        if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP) != 0) return false;
        if (slanted) FT_GlyphSlot_Oblique(face->glyph);
        if (emboldened) FT_GlyphSlot_Embolden(face->glyph);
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
    if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(height)) != 0) return nullptr;
    // fontconfig may offer a regular face for a bold or italic request, expecting the
    // renderer to synthesise the style; the face's own flags tell.
    face->emboldened = bold && !(face->face->style_flags & FT_STYLE_FLAG_BOLD);
    face->slanted = italic && !(face->face->style_flags & FT_STYLE_FLAG_ITALIC);
    face->ascent = static_cast<int>((face->face->size->metrics.ascender + 32) >> 6);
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
    if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int top = face_->ascent - slot->bitmap_top;
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
        const int y = top + row;
        if (y < 0 || y >= height) continue;
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < static_cast<int>(bitmap.width); ++col) {
            const int x = slot->bitmap_left + col;
            if (x < 0 || x >= width) continue;
            const std::uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                           ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0)
                                           : src[col];
            coverage[static_cast<std::size_t>(y * width + x)] = value;
        }
    }
}
