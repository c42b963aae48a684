// LFD glyph-sheet fonts from arbitrary bytes: parsing, glyph lookup and text layout.
#include <cstdint>
#include <string_view>

#include "formats/GlyphSheetFont.h"

namespace {

class NoSheets final : public GlyphSheetFont {
    void LoadSheet(int, const std::string&, std::string_view, int) override {}
    bool CreateSheet(int, int, int) override { return false; }
    void DrawGlyph(int, int, int, std::span<const std::uint8_t>, int, int) override {}
    void ReleaseSheets() override {}
    int MaxSheetWidth() const override { return 0; }
    int MaxSheetHeight() const override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NoSheets font;
    const std::span<const std::uint8_t> bytes(data, size);
    if (!font.ParseLfd(bytes, ".tga", 14)) return 0;
    // The tail after the records doubles as a text to lay out.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view tail = text.substr(size > 64 ? size - 64 : 0);
    int sum = 0;
    font.LayOutText(tail, 0.0f, 0.0f, 1, true, [&](const GlyphRecord& r, float, float) {
        sum += r.right - r.left + r.bottom - r.top;
    });
    for (std::size_t i = 0; i < tail.size(); ++i) font.FindGlyph(tail.substr(i), &sum, nullptr, nullptr);
    return sum == 0x7FFFFFFF;
}
