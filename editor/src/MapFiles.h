#pragma once
// The editor's map files: the binary stage map (written and read) and the text map (read
// only: width, height, the three layers' cell codes and the doll's start as whitespace-
// separated decimal integers).

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/src/MapCell.h"
#include "editor/src/MapDocument.h"

namespace editor {

// A map read from a file, checked and ready to become the document.
struct LoadedMap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::array<std::vector<std::int32_t>, kLayerCount> layers;  // cell codes, by LayerKey
    std::int32_t dollX = 0;
    std::int32_t dollY = 0;
    bool dollNotSet = false;
    StageSettings settings;
    std::string comment;  // Shift-JIS, at most 256 bytes
};

// A binary map: nullopt unless its size is editable and the file holds its header, all three
// layers, the seven settings, the 32-byte block and the whole text. A text longer than the
// editor's 256 bytes is cut there. The doll's start is "not set" when either value is 2400.
std::optional<LoadedMap> DecodeBinaryMap(std::span<const std::uint8_t> bytes);
// The same from a file, reading only the pieces an editable map needs: a file claiming a
// larger map is refused after its header, and of a long text only the part kept is read.
std::optional<LoadedMap> ReadBinaryMap(const std::string& path);

// Text maps are read up to this size (far above any editable map's); a larger file is refused.
inline constexpr std::size_t kMaxTextMapBytes = std::size_t{16} << 20;

// A text map: nullopt unless it starts with an editable size and holds a token for every
// cell and both doll values. A token that is not a decimal int32 reads as 0. The doll's
// start is "not set" when either value is 999; the settings are the defaults and the
// comment is the text maps' own.
std::optional<LoadedMap> DecodeTextMap(std::string_view text);
// The same from a file of at most kMaxTextMapBytes.
std::optional<LoadedMap> ReadTextMap(const std::string& path);

// The cell codes of a text map as they were read: each value followed by a blank, one map
// row per line, an empty line after each layer.
void EchoTextMap(std::ostream& out, const LoadedMap& map);

// The binary map file of a document: the doll as 2400, 2400 while its start is not set, the
// star count counted from the object layer, the comment up to its first NUL byte.
std::vector<std::uint8_t> EncodeBinaryMap(const MapDocument& document);

// The save dialog appends ".bin" when the chosen file name has no extension.
std::string ApplyDefaultExtension(const std::string& path, std::string_view extension);

// The open dialog reads a text map when the path holds ".txt" anywhere (so "a.txt.bin" too).
bool IsTextMapPath(std::string_view path);

// The texts and filters of the two file dialogs. The save dialog accepts new names.
struct FileDialogTexts {
    std::string_view titleSjis;
    std::string_view filterName;
    std::string_view patterns;  // separated by ';'
    std::string_view defaultExtension;
    bool mustExist;
};
const FileDialogTexts& OpenMapDialogTexts();
const FileDialogTexts& SaveMapDialogTexts();

// The filter the toolkit's chooser is given: "NAME\tPATTERN", the pattern being the dialog's
// extensions ("*.{txt,bin}" for "*.txt;*.bin"). The chooser shows it as "NAME (PATTERN)" and
// takes the pattern back from the first '(' to the last ')', so NAME is the filter name
// without its own parenthesised list.
std::string ChooserFilter(const FileDialogTexts& texts);

}  // namespace editor
