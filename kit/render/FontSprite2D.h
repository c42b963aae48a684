#pragma once
// Glyph-font text renderers: a glyph-sheet font (from an LFD file, or built at run time for
// the characters of one text) whose `DrawText` queues one quad per glyph, drawn at `Render`
// like a sprite batch. Handles are plain pointers; a null handle makes every call a no-op.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/render/DrawLog.h"
#include "kit/render/Raster.h"
#include "formats/GlyphSheetFont.h"

class CFont;
class CTexture;

class CFontSprite2D final : public GlyphSheetFont {
public:
    // An LFD font with its sheets: sheetSource ".tga" (any ".ext") takes picture files named
    // after the sheets, any other text a LAG archive holding them. alpha: the sheets keep
    // their alpha either way; capacity: glyphs per frame (a hint); zSort: draw the queue from
    // the highest z to the lowest. Null when the file is missing or malformed.
    static CFontSprite2D* CreateFromFile(std::string_view file, std::string_view sheetSource, int alpha,
                                         int capacity, int zSort, int textureFormat);
    // Sheets drawn with the font for exactly the characters of text (Shift-JIS), smoothed
    // when antialias is set; the renderer holds a reference to the font. Null without a font,
    // when the text needs more than 31 sheets, or when its sheets would take more than
    // sheetRoom bytes: then no sheet is made and *refusedBytes (when given) is what they would
    // have taken.
    static CFontSprite2D* Create(std::string_view text, int alpha, int capacity, CFont* font, int zSort,
                                 int antialias, std::size_t sheetRoom = SIZE_MAX, std::size_t* refusedBytes = nullptr);
    static void Release(CFontSprite2D* glyphs);

    // Empties the queue.
    static void Begin(CFontSprite2D* glyphs, int flags);
    // Queues a Shift-JIS text with its first line's top-left at (x, y), at depth z,
    // multiplied by colour (ARGB). Characters without a glyph leave a gap.
    static void DrawText(CFontSprite2D* glyphs, std::string_view text, int x, int y, float z, std::uint32_t colour);
    static void End(CFontSprite2D* glyphs);
    static void Render(CFontSprite2D* glyphs);
    // Begin, DrawText and Render of one text in one call: the glyphs are drawn a few thousand at
    // a time, so that a text of any length takes no more memory than a short one.
    static void RenderText(CFontSprite2D* glyphs, std::string_view text, int x, int y, float z, std::uint32_t colour);

    const CTexture* Sheet(int index) const {
        return index >= 0 && index < kMaxGlyphSheets ? sheets_[static_cast<std::size_t>(index)] : nullptr;
    }
    int QueuedQuads() const { return static_cast<int>(quads_.size()); }

private:
    CFontSprite2D(int capacity, bool zSort);
    ~CFontSprite2D() override;

    void LoadSheet(int index, const std::string& name, std::string_view sheetSource, int textureFormat) override;
    bool MayCreateSheets(int count, int width, int height) override;
    bool CreateSheet(int index, int width, int height) override;
    void DrawGlyph(int sheet, int x, int y, std::span<const std::uint8_t> coverage, int width, int height) override;
    void ReleaseSheets() override;
    // Queues the quads of a text's glyphs; drawn and emptied whenever it holds `batch` of them.
    void QueueText(std::string_view text, int x, int y, float z, std::uint32_t colour, std::size_t batch);
    int MaxSheetWidth() const override;
    int MaxSheetHeight() const override;

    std::array<CTexture*, kMaxGlyphSheets> sheets_{};
    CFont* font_ = nullptr;
    std::size_t sheetRoom_ = SIZE_MAX;  // bytes a run-time font's sheets may take
    std::size_t refusedBytes_ = 0;      // what the sheets refused for want of room would take
    std::vector<kit::Quad> quads_;
    bool zSort_;
    std::string logName_;                // the font as the draw log names it
    std::vector<kit::LoggedText> texts_;  // queued while the draw log is on
};
