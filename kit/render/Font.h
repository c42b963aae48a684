#pragma once
// Run-time fonts: a face named in Shift-JIS (as the game names its fonts) at a pixel height,
// matched by fontconfig among the Japanese faces of the system and drawn with FreeType. The
// height is the face's whole line, ascent and descent, so every glyph's ink fits a cell of
// that height with the baseline where the face's ascent puts it. A face the system lacks
// falls back to its Japanese gothic. Bold and italic are synthesised when the matched face
// has no such style. Handles are counted by reference; a null handle makes every call a no-op.

#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/GlyphSheetFont.h"

class CFont final : public GlyphRasterizer {
public:
    static CFont* Create(std::string_view sjisFace, int height, bool italic, bool bold);
    static void AddRef(CFont* font);
    static void Release(CFont* font);

    int FontSize() const override { return height_; }
    GlyphMetrics Measure(std::uint16_t sjisCode) override;
    void Render(std::uint16_t sjisCode, bool antialias, std::span<std::uint8_t> coverage, int width,
                int height) override;

private:
    struct Face;
    CFont(std::unique_ptr<Face> face, int height);
    ~CFont() override;

    std::unique_ptr<Face> face_;
    int height_;
    int refs_ = 1;
};
