#pragma once
// The binary stage map ("*.bin") that the editor writes and the game loads.
//
// Layout (int32 little-endian): N, width, height, the three layers of c = (width / 40) x
// (height / 40) cells each, cursor start x and y, par, time limit, background, music, the star
// count followed by 28 zero bytes, then at offset N = 68 + 12 c the text length n and n bytes of
// Shift-JIS text. The functions here are pure over byte buffers; MapFileIo.h reads and writes
// files.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mapfile {

using CellCode = std::int32_t;

inline constexpr std::int32_t kCellPixels = 40;
inline constexpr std::int32_t kNoCursor = 2400;  // cursor start not set
inline constexpr CellCode kStarCode = 100;       // an ObjectLayer star cell

// Offsets relative to the end of the layers (12 + 12 c).
inline constexpr std::size_t kHeaderBytes = 12;
inline constexpr std::size_t kSettingsCount = 7;
inline constexpr std::size_t kReservedBytes = 28;
inline constexpr std::size_t kStarCountBeforeText = 32;  // the star count lies 32 bytes before N

// The seven settings, in file order.
struct MapSettings {
    std::int32_t cursorX = kNoCursor;
    std::int32_t cursorY = kNoCursor;
    std::int32_t par = 10;
    std::int32_t timeLimit = 300;  // seconds; 0 = no limit
    std::int32_t background = 0;
    std::int32_t music = 0;
    std::int32_t starCount = 0;

    bool operator==(const MapSettings&) const = default;
};

struct MapFile {
    std::int32_t width = 0;   // pixels
    std::int32_t height = 0;  // pixels
    std::vector<CellCode> largeLayer;   // 80 x 80 chips, code in the chip's top-left cell
    std::vector<CellCode> blockLayer;   // 40 x 40 blocks
    std::vector<CellCode> objectLayer;  // keys, player start, enemies, Sorvin, bosses, stars
    MapSettings settings;
    std::string text;  // Shift-JIS, CR LF lines, no terminator

    // How many of the seven settings the bytes held (a short file keeps the rest as given).
    std::size_t settingsRead = kSettingsCount;
    // Whether the text came from a valid trailer.
    bool hasText = true;

    std::int32_t Columns() const { return width / kCellPixels; }
    std::int32_t Rows() const { return height / kCellPixels; }
};

struct MapTrailer {
    std::int32_t starCount = 0;
    std::string text;
};

// The cell count of one layer for a size in pixels; nullopt for a negative size.
std::optional<std::size_t> CellCount(std::int32_t width, std::int32_t height);

// N = 68 + 12 c, the offset of the text-length field; nullopt when it does not fit an int32.
std::optional<std::int32_t> TextOffset(std::int32_t width, std::int32_t height);

// The number of star cells (code 100) in an ObjectLayer, which the editor stores as the star count.
std::int32_t CountStars(std::span<const CellCode> objectLayer);

// The whole file for a map, fields as given (the caller sets settings.starCount, usually from
// CountStars). nullopt when the size is negative, a layer does not hold exactly c cells, or
// N does not fit an int32.
std::optional<std::vector<std::uint8_t>> EncodeMap(const MapFile& map);

// Reads a map. The header and all three layers must be present and the size non-negative, else
// nullopt. Each of the seven settings the bytes hold replaces its value in `defaults`; the
// rest keep theirs. The text is read from the trailer when it is valid (see ReadTrailer).
std::optional<MapFile> DecodeMap(std::span<const std::uint8_t> bytes,
                                 const MapSettings& defaults = MapSettings{});

// Reads up to destination.size() bytes of a file at `offset`; returns how many were read.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::span<std::uint8_t> destination)>;

// A map of at most `maxCells` cells a layer, read in the pieces its layout needs: the header,
// the three layers and the seven settings from the start of the file, and the trailer through
// ReadTrailer with at most `maxText` bytes of text. A larger map is refused before its layers
// are read, so a file's size never decides how much is read. Otherwise as DecodeMap.
std::optional<MapFile> ReadMap(std::uint64_t fileSize, const ReadAt& read, std::size_t maxCells,
                               std::size_t maxText, const MapSettings& defaults = MapSettings{});

// A ReadAt over bytes in memory (which must outlive it).
ReadAt MemoryReader(std::span<const std::uint8_t> bytes);

// The trailer of a file of `fileSize` bytes, read in the pieces its layout needs: N at offset 0,
// the 36 bytes from N - 32 (star count, reserved bytes, text length n) and at most `maxText`
// bytes of the text. N is followed wherever it points: the trailer is valid when the 36 bytes
// and n text bytes (n >= 0) all lie inside the file; anything else reads as no trailer.
std::optional<MapTrailer> ReadTrailer(std::uint64_t fileSize, const ReadAt& read,
                                      std::size_t maxText = std::numeric_limits<std::size_t>::max());

// The star count alone, 32 bytes before N, wherever N points inside the file; it does not need
// the text, so a damaged text does not lose the count.
std::optional<std::int32_t> ReadStarCount(std::uint64_t fileSize, const ReadAt& read);

// ReadTrailer over bytes in memory.
std::optional<MapTrailer> DecodeTrailer(std::span<const std::uint8_t> bytes);

// The stage name: the text up to its first LF byte (a CR before it stays), or the whole text.
std::string_view StageName(std::string_view text);

}  // namespace mapfile
