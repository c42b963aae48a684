/*
 * Draws text from a glyph-sheet font through the kit's software quad rasteriser. The sheets are
 * textures, either loaded by `LoadSheet` from picture files or a LAG archive, or made by
 * `CreateSheet` and filled by `DrawGlyph` with white pixels whose alpha is the glyph's coverage.
 * `QueueText` turns each laid-out glyph into one unscaled quad in `quads_`, and `kit::DrawQuads`
 * draws them into the shared frame. A frame runs `Begin` (empties the queue and the logged texts),
 * then any number of `DrawText` calls, then `Render`; `RenderText` does all three for one text.
 */
#include "FontSprite2D.h"

#include <algorithm>
#include <string>

#include "kit/render/Font.h"
#include "kit/render/FrameBuffer.h"
#include "kit/render/Texture.h"
#include "formats/DataLog.h"

CFontSprite2D::CFontSprite2D(int capacity, bool zSort) : zSort_(zSort) {
    // The hint is clamped to 1..65536 before reserving, so 0 or a negative capacity reserves one
    // quad; the queue still grows past it when needed.
    quads_.reserve(static_cast<std::size_t>(std::clamp(capacity, 1, 65536)));
}

CFontSprite2D::~CFontSprite2D() {
    // Sheets go first, then the font reference that `Create` took.
    ReleaseSheets();
    CFont::Release(font_);
}

CFontSprite2D* CFontSprite2D::CreateFromFile(std::string_view file, std::string_view sheetSource, int /*alpha*/,
                                             int capacity, int zSort, int textureFormat) {
    auto* glyphs = new CFontSprite2D(capacity, zSort != 0);
    // On failure, deleting the object runs the destructor, which releases any sheets loaded before
    // the failure.
    if (!glyphs->LoadLfd(file, sheetSource, textureFormat)) {
        WriteDataLog("Failed!");
        delete glyphs;
        return nullptr;
    }
    glyphs->logName_ = std::string(file);
    return glyphs;
}

CFontSprite2D* CFontSprite2D::Create(std::string_view text, int /*alpha*/, int capacity, CFont* font, int zSort,
                                     int antialias, std::size_t sheetRoom, std::size_t* refusedBytes) {
    // Without a font nothing is allocated and no reference is taken.
    if (!font) return nullptr;
    auto* glyphs = new CFontSprite2D(capacity, zSort != 0);
    // The reference is taken before `BuildFromFont`, so that deleting a failed renderer, whose
    // destructor releases `font_`, stays balanced.
    CFont::AddRef(font);
    glyphs->font_ = font;
    glyphs->logName_ = std::to_string(font->FontSize()) + "px";
    // Must be set before building, since `MayCreateSheets` reads it while the sheets are planned.
    glyphs->sheetRoom_ = sheetRoom;
    if (!glyphs->BuildFromFont(text, *font, antialias != 0)) {
        // `refusedBytes_` is still 0 unless `MayCreateSheets` refused, and it has to be read
        // before the object is deleted.
        if (refusedBytes) *refusedBytes = glyphs->refusedBytes_;
        WriteDataLog("Failed!");
        delete glyphs;
        return nullptr;
    }
    return glyphs;
}

void CFontSprite2D::Release(CFontSprite2D* glyphs) { delete glyphs; }

void CFontSprite2D::LoadSheet(int index, const std::string& name, std::string_view sheetSource, int textureFormat) {
    CTexture*& sheet = sheets_[static_cast<std::size_t>(index)];
    CTexture::Release(sheet);
    const std::string source(sheetSource);
    // A leading '.' makes sheetSource an extension appended to the sheet name ("sheet0" + ".tga");
    // otherwise it names the archive and `name` is the entry.
    if (sheetSource.front() == '.')
        sheet = CTexture::CreateFromFile((name + source).c_str(), textureFormat);
    else
        sheet = CTexture::CreateFromLAG(source.c_str(), name.c_str(), textureFormat);
}

bool CFontSprite2D::MayCreateSheets(int count, int width, int height) {
    // Four bytes per pixel, counted in size_t: 3 sheets of 256 x 256 need 786432 bytes. With the
    // default room of SIZE_MAX every request passes.
    const std::size_t bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(width) *
                              static_cast<std::size_t>(height) * sizeof(std::uint32_t);
    if (bytes <= sheetRoom_) return true;
    refusedBytes_ = bytes;
    return false;
}

bool CFontSprite2D::CreateSheet(int index, int width, int height) {
    CTexture*& sheet = sheets_[static_cast<std::size_t>(index)];
    CTexture::Release(sheet);
    sheet = CTexture::Create(width, height, 14);
    // False when the texture cannot be made; the slot then holds null.
    return sheet != nullptr;
}

void CFontSprite2D::DrawGlyph(int sheetIndex, int x, int y, std::span<const std::uint8_t> coverage, int width,
                              int height) {
    CTexture* sheet = sheets_[static_cast<std::size_t>(sheetIndex)];
    if (!sheet) return;
    // Rows and columns outside the sheet are skipped one by one, so a glyph that crosses the
    // sheet's edge keeps its inside part.
    for (int row = 0; row < height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= sheet->Height()) continue;
        for (int col = 0; col < width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= sheet->Width()) continue;
            // Coverage is row-major, with `width` bytes per row.
            const std::uint32_t alpha = coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)];
            // The texel is white with the coverage as alpha (coverage 128 gives 0x80FFFFFF), so
            // the quad's colour alone decides the glyph's tint.
            sheet->Pixels()[static_cast<std::size_t>(ty) * static_cast<std::size_t>(sheet->Width()) +
                            static_cast<std::size_t>(tx)] = alpha << 24 | 0x00FFFFFFu;
        }
    }
}

void CFontSprite2D::ReleaseSheets() {
    // Each slot is nulled after release, so a later `LoadSheet`, `CreateSheet` or second release
    // does not release it again.
    for (CTexture*& sheet : sheets_) {
        CTexture::Release(sheet);
        sheet = nullptr;
    }
}

int CFontSprite2D::MaxSheetWidth() const { return CTexture::kMaxSide; }
int CFontSprite2D::MaxSheetHeight() const { return CTexture::kMaxSide; }

void CFontSprite2D::Begin(CFontSprite2D* glyphs, int /*flags*/) {
    if (!glyphs) return;
    // The logged texts are cleared too, or `Render` would replay the previous frame's entries.
    glyphs->quads_.clear();
    glyphs->texts_.clear();
}

void CFontSprite2D::QueueText(std::string_view text, int x, int y, float z, std::uint32_t colour, std::size_t batch) {
    // The kit's renderers add no spacing and give one-byte characters half an advance, so
    // that half-width letters and digits stand as close as in the fonts' own sheets.
    LayOutText(text, static_cast<float>(x), static_cast<float>(y), 0, true,
               [&](const GlyphRecord& r, float left, float top) {
                   // A glyph whose sheet is missing gets no quad and leaves a gap.
                   const CTexture* sheet = Sheet(r.sheet);
                   if (!sheet) return;
                   // The destination has the glyph's own size in sheet pixels, so text is drawn
                   // 1:1; the angle of 0 sends it down the straight path.
                   const float w = static_cast<float>(r.right - r.left), h = static_cast<float>(r.bottom - r.top);
                   quads_.push_back(kit::Quad{sheet, {left, top, w, h},
                                              {static_cast<float>(r.left), static_cast<float>(r.top), w, h}, z,
                                              colour, 0, 0.0f, 0.0f});
                   // With a batch of SIZE_MAX (DrawText) this never flushes, and the quads wait
                   // for `Render`.
                   if (quads_.size() < batch) return;
                   kit::DrawQuads(quads_, zSort_, kit::Frame(), kit::States());
                   quads_.clear();
               });
}

void CFontSprite2D::DrawText(CFontSprite2D* glyphs, std::string_view text, int x, int y, float z,
                             std::uint32_t colour) {
    if (!glyphs) return;
    // Entries are kept only while the draw log is on; `Render` replays them.
    if (kit::DrawLogEnabled()) glyphs->texts_.push_back({glyphs->logName_, x, y, colour, std::string(text)});
    glyphs->QueueText(text, x, y, z, colour, SIZE_MAX);
}

void CFontSprite2D::RenderText(CFontSprite2D* glyphs, std::string_view text, int x, int y, float z,
                               std::uint32_t colour) {
    // Every quad of one text has the same depth, so drawing them in batches keeps their order.
    constexpr std::size_t kBatch = 4096;
    if (!glyphs) return;
    // Whatever `DrawText` queued before is discarded.
    Begin(glyphs, 0);
    // Logged at once, since nothing is queued for a later `Render`.
    if (kit::DrawLogEnabled()) kit::LogText({glyphs->logName_, x, y, colour, std::string(text)});
    glyphs->QueueText(text, x, y, z, colour, kBatch);
    // Draws the quads left after the last full batch.
    kit::DrawQuads(glyphs->quads_, glyphs->zSort_, kit::Frame(), kit::States());
    glyphs->quads_.clear();
}

// Nothing to finish: the queue is drawn as it stands.
void CFontSprite2D::End(CFontSprite2D* /*glyphs*/) {}

void CFontSprite2D::Render(CFontSprite2D* glyphs) {
    if (!glyphs) return;
    // Neither list is emptied here, so a second `Render` without `Begin` draws and logs the same
    // texts again.
    for (const kit::LoggedText& text : glyphs->texts_) kit::LogText(text);
    kit::DrawQuads(glyphs->quads_, glyphs->zSort_, kit::Frame(), kit::States());
}
