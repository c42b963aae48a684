// lag-list, lag-png, lfd-info.
#include <iostream>
#include <optional>
#include <string>

#include "kit/render/Picture.h"
#include "formats/ByteCursor.h"
#include "formats/GlyphSheetFont.h"
#include "formats/LagImage.h"
#include "tools/pack/ToolCommand.h"

namespace {

// Declared ahead because kCommands names these functions and they in turn use kCommands entries
// for their usage errors.
int LagList(std::span<const std::string> args);
int LagPng(std::span<const std::string> args);
int LfdInfo(std::span<const std::string> args);

// The order matters: each command passes its own entry by index (0, 1 or 2) to UsageError.
const ToolCommand kCommands[] = {
    {"lag-list", "LAG", "lists the entries of a LAG image archive: name, width, height, format, stored bytes", LagList},
    {"lag-png", "LAG ENTRY OUT.png", "writes one entry of a LAG image archive as a PNG picture", LagPng},
    {"lfd-info", "LFD", "describes an LFD glyph-sheet font: size, sheets, glyphs", LfdInfo},
};

// The header check folds ASCII case by setting bit 0x20, so 'L' (0x4C) becomes 'l' (0x6C) and
// "LAG", "lag" and "Lag" are all accepted. The fourth byte must be zero.
int LagList(std::span<const std::string> args) {
    if (args.size() != 1) return UsageError(kCommands[0]);
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(args[0], bytes)) return 1;
    ByteCursor cur(bytes);
    std::span<const std::uint8_t> magic;
    if (!cur.Bytes(kLagFileHeaderSize, magic) || (magic[0] | 0x20) != 'l' || (magic[1] | 0x20) != 'a' ||
        (magic[2] | 0x20) != 'g' || magic[3] != 0)
        return CommandError(args[0] + " is not a LAG archive");
    // Each pass reads one entry header and then skips its stored data, until the bytes run out
    // exactly.
    while (cur.Remaining() > 0) {
        std::span<const std::uint8_t> name;
        std::int32_t width = 0, height = 0, format = 0, stored = 0;
        // The five reads are not checked one by one. They are checked together through Failed()
        // afterwards.
        cur.Bytes(kLagNameSize, name);
        cur.I32(width);
        cur.I32(height);
        cur.I32(format);
        cur.I32(stored);
        if (cur.Failed()) return CommandError("truncated entry header at byte " + std::to_string(cur.Position()));
        std::string text(name.begin(), name.end());
        // The name field is zero-padded, so the text is cut at the first NUL. A field with no NUL
        // is kept whole.
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        std::cout << text << '\t' << width << '\t' << height << '\t' << format << '\t' << stored << '\n';
        // The line is printed before the skip, so a truncated last entry still shows its header. A
        // negative size is rejected before the cast, where it would otherwise wrap to a huge
        // count.
        if (stored < 0 || !cur.Skip(static_cast<std::size_t>(stored)))
            return CommandError("entry '" + text + "' runs past the end of the archive");
    }
    return 0;
}

// Finding the entry and decoding it are left to LoadLagPicture, which also supplies the error
// text.
int LagPng(std::span<const std::string> args) {
    if (args.size() != 3) return UsageError(kCommands[1]);
    const char* error = nullptr;
    const std::optional<kit::Picture> picture = kit::LoadLagPicture(args[0], args[1], &error);
    if (!picture) return CommandError(args[0] + ": " + error);
    if (!WriteFileBytes(args[2], kit::EncodePng(*picture, true))) return CommandError("cannot write " + args[2]);
    return 0;
}

// Reads an LFD font without its sheet pictures, noting the sheet names.
class LfdReport final : public GlyphSheetFont {
public:
    // Sheet names in the order the parser announces them.
    std::vector<std::string> names;

private:
    // Only the name is kept; the sheet's contents are ignored.
    void LoadSheet(int, const std::string& name, std::string_view, int) override { names.push_back(name); }
    bool CreateSheet(int, int, int) override { return false; }
    void DrawGlyph(int, int, int, std::span<const std::uint8_t>, int, int) override {}
    // Clears the collected names along with the sheets.
    void ReleaseSheets() override { names.clear(); }
    int MaxSheetWidth() const override { return 0; }
    int MaxSheetHeight() const override { return 0; }
};

int LfdInfo(std::span<const std::string> args) {
    if (args.size() != 1) return UsageError(kCommands[2]);
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(args[0], bytes)) return 1;
    LfdReport font;
    if (!font.ParseLfd(bytes, ".tga", 0)) return CommandError(args[0] + " is not a well-formed LFD font");
    int mapped = 0, broken = 0;
    // Unused codes (kNoGlyph) are skipped. A code counts as mapped when its glyph index is below
    // GlyphCount and as broken otherwise: with 100 glyphs, index 99 is mapped and index 100 is
    // broken.
    for (std::uint16_t glyph : font.CodeMap()) {
        if (glyph == kNoGlyph) continue;
        ++(glyph < font.GlyphCount() ? mapped : broken);
    }
    std::cout << "font size " << font.GetFontSize() << "\nsheets " << font.SheetCount() << " of "
              << font.SheetWidth() << " x " << font.SheetHeight() << "\nglyphs " << font.GlyphCount()
              << "\ncodes mapped " << mapped << "\n";
    // The broken count is shown only when there is one.
    if (broken) std::cout << "codes naming a missing glyph " << broken << "\n";
    for (std::size_t i = 0; i < font.names.size(); ++i) std::cout << "sheet " << i << ' ' << font.names[i] << '\n';
    return 0;
}

}  // namespace

// Hands out the three commands as a span over the table.
std::span<const ToolCommand> ImageCommands() { return kCommands; }
