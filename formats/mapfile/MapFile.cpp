/*
 * Encodes and decodes the stage map layout with explicit little-endian int32 reads and writes.
 * EncodeMap writes the fields in file order into one buffer. ReadMap reads through a ReadAt
 * callback: first the 12-byte header to learn the cell count, then the header, layers and settings
 * in one bounded piece, then the trailer that N points to. DecodeMap and DecodeTrailer run the
 * same readers over memory through MemoryReader, so files and buffers share one parsing path. A
 * missing or broken trailer leaves the map usable, with hasText false.
 */
#include "formats/mapfile/MapFile.h"

#include <algorithm>
#include <limits>

namespace mapfile {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Little-endian reads that never leave the buffer.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // pos_ only grows after Has succeeds, so it never passes bytes_.size() and the subtraction
    // cannot wrap.
    bool Has(std::size_t count) const { return count <= bytes_.size() - pos_; }

    std::optional<std::int32_t> Int32() {
        if (!Has(4)) return std::nullopt;
        const std::uint32_t v = std::uint32_t(bytes_[pos_]) | std::uint32_t(bytes_[pos_ + 1]) << 8 |
                                std::uint32_t(bytes_[pos_ + 2]) << 16 |
                                std::uint32_t(bytes_[pos_ + 3]) << 24;
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 24));
}

}  // namespace

std::optional<std::size_t> CellCount(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0) return std::nullopt;
    // Division truncates: a width of 100 pixels gives 2 columns. Example: 800 x 600 gives 20 x 15
    // = 300 cells.
    return std::size_t(width / kCellPixels) * std::size_t(height / kCellPixels);
}

std::optional<std::int32_t> TextOffset(std::int32_t width, std::int32_t height) {
    const auto cells = CellCount(width, height);
    if (!cells) return std::nullopt;
    // 68 is the 12 header bytes, the seven settings' 28 bytes and the 28 reserved bytes; for 300
    // cells N = 68 + 3600 = 3668. The int64 keeps the product from wrapping before the range
    // check.
    const std::int64_t n = 68 + 12 * static_cast<std::int64_t>(*cells);
    if (n > kInt32Max) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

std::int32_t CountStars(std::span<const CellCode> objectLayer) {
    return static_cast<std::int32_t>(std::count(objectLayer.begin(), objectLayer.end(), kStarCode));
}

std::optional<std::vector<std::uint8_t>> EncodeMap(const MapFile& map) {
    const auto cells = CellCount(map.width, map.height);
    const auto textOffset = TextOffset(map.width, map.height);
    if (!cells || !textOffset) return std::nullopt;
    // Each layer must match the size exactly, because the reader derives every layer's length from
    // width and height alone.
    if (map.largeLayer.size() != *cells || map.blockLayer.size() != *cells ||
        map.objectLayer.size() != *cells)
        return std::nullopt;
    if (map.text.size() > std::size_t(kInt32Max - 4 - *textOffset)) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(*textOffset) + 4 + map.text.size());
    PutInt32(out, *textOffset);
    PutInt32(out, map.width);
    PutInt32(out, map.height);
    for (const auto* layer : {&map.largeLayer, &map.blockLayer, &map.objectLayer})
        for (CellCode code : *layer) PutInt32(out, code);
    const MapSettings& s = map.settings;
    for (std::int32_t v : {s.cursorX, s.cursorY, s.par, s.timeLimit, s.background, s.music,
                           s.starCount})
        PutInt32(out, v);
    // The reserved bytes bring the buffer to exactly N bytes, where the text length goes.
    out.insert(out.end(), kReservedBytes, 0);
    PutInt32(out, static_cast<std::int32_t>(map.text.size()));
    out.insert(out.end(), map.text.begin(), map.text.end());
    return out;
}

namespace {

std::int32_t Int32Of(const std::uint8_t* b) {
    return static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                     std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
}

// The int32 at `offset`, when all four bytes lie inside the file.
std::optional<std::int32_t> Int32At(std::uint64_t fileSize, const ReadAt& read, std::uint64_t offset) {
    std::uint8_t b[4];
    // offset is compared with fileSize first so fileSize - offset cannot wrap; a short read counts
    // as absent.
    if (offset > fileSize || fileSize - offset < sizeof b || read(offset, b) != sizeof b) return std::nullopt;
    return Int32Of(b);
}

// N, when the star count 32 bytes before it lies inside the file.
std::optional<std::int32_t> TextOffsetField(std::uint64_t fileSize, const ReadAt& read) {
    const auto n = Int32At(fileSize, read, 0);
    // An N below 32 would put the star count before the start of the file and make N - 32 wrap.
    if (!n || *n < std::int32_t(kStarCountBeforeText)) return std::nullopt;
    return n;
}

// The header, the three layers and the settings the bytes hold; the text is not looked at.
std::optional<MapFile> DecodeLayersAndSettings(std::span<const std::uint8_t> bytes, const MapSettings& defaults) {
    ByteReader in(bytes);
    in.Int32();  // N: the trailer is read where it points
    const auto width = in.Int32();
    const auto height = in.Int32();
    if (!width || !height) return std::nullopt;
    const auto cells = CellCount(*width, *height);
    // This bound guarantees that all 12 c layer bytes follow the 12 header bytes, which the width
    // and height reads already proved present, so every Int32 in the loop below succeeds and may
    // be dereferenced.
    if (!cells || *cells > (bytes.size() - kHeaderBytes) / 12) return std::nullopt;

    MapFile map;
    map.width = *width;
    map.height = *height;
    for (auto* layer : {&map.largeLayer, &map.blockLayer, &map.objectLayer}) {
        layer->resize(*cells);
        for (CellCode& code : *layer) code = *in.Int32();
    }

    // Settings are read one by one until the bytes run out. A file cut inside the settings keeps
    // the defaults for the rest, and settingsRead tells how many came from the file.
    map.settings = defaults;
    MapSettings& s = map.settings;
    map.settingsRead = 0;
    for (std::int32_t* field : {&s.cursorX, &s.cursorY, &s.par, &s.timeLimit, &s.background,
                                &s.music, &s.starCount}) {
        const auto v = in.Int32();
        if (!v) break;
        *field = *v;
        ++map.settingsRead;
    }
    return map;
}

}  // namespace

ReadAt MemoryReader(std::span<const std::uint8_t> bytes) {
    return [bytes](std::uint64_t offset, std::span<std::uint8_t> destination) -> std::size_t {
        if (offset >= bytes.size()) return 0;
        // A read reaching past the end returns only the bytes that exist; callers compare the
        // count with what they asked for.
        const std::size_t count = std::min<std::uint64_t>(destination.size(), bytes.size() - offset);
        std::copy_n(bytes.begin() + std::ptrdiff_t(offset), count, destination.begin());
        return count;
    };
}

std::optional<MapTrailer> ReadTrailer(std::uint64_t fileSize, const ReadAt& read, std::size_t maxText) {
    const auto n = TextOffsetField(fileSize, read);
    if (!n) return std::nullopt;
    // The star count, the 28 reserved bytes and the text length in one piece.
    const std::uint64_t blockStart = std::uint64_t(*n) - kStarCountBeforeText;
    std::uint8_t block[kStarCountBeforeText + 4];
    if (blockStart > fileSize || fileSize - blockStart < sizeof block || read(blockStart, block) != sizeof block)
        return std::nullopt;
    const std::int32_t length = Int32Of(block + kStarCountBeforeText);
    const std::uint64_t textStart = blockStart + sizeof block;
    // The 36-byte block fits, so textStart <= fileSize and the subtraction is safe; a length
    // longer than the rest of the file makes the trailer invalid.
    if (length < 0 || fileSize - textStart < std::uint64_t(length)) return std::nullopt;

    // The text is cut to maxText only after its full length has been checked against the file, so
    // a long text comes back short instead of being refused.
    std::string text(std::min(std::size_t(length), maxText), '\0');
    if (read(textStart, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size())) != text.size())
        return std::nullopt;
    return MapTrailer{Int32Of(block), std::move(text)};
}

std::optional<std::int32_t> ReadStarCount(std::uint64_t fileSize, const ReadAt& read) {
    const auto n = TextOffsetField(fileSize, read);
    if (!n) return std::nullopt;
    // Only N and the four bytes at N - 32 are read; the text length is never looked at.
    return Int32At(fileSize, read, std::uint64_t(*n) - kStarCountBeforeText);
}

std::optional<MapFile> DecodeMap(std::span<const std::uint8_t> bytes, const MapSettings& defaults) {
    // There is no cell or text limit here, since the whole buffer is already in memory.
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    return ReadMap(bytes.size(), MemoryReader(bytes), kAll, kAll, defaults);
}

std::optional<MapFile> ReadMap(std::uint64_t fileSize, const ReadAt& read, std::size_t maxCells,
                               std::size_t maxText, const MapSettings& defaults) {
    std::uint8_t header[kHeaderBytes];
    // The header is read alone first so the cell count can be checked against maxCells before
    // anything sized by it is allocated.
    if (fileSize < sizeof header || read(0, header) != sizeof header) return std::nullopt;
    const auto cells = CellCount(Int32Of(header + 4), Int32Of(header + 8));
    if (!cells || *cells > maxCells) return std::nullopt;
    // The header, the layers and the settings lie at the start; the trailer lies where N points.
    const std::uint64_t wanted = kHeaderBytes + 12 * std::uint64_t(*cells) + 4 * kSettingsCount;
    // A file shorter than wanted yields a shorter buffer; DecodeLayersAndSettings then refuses
    // missing layers and reads as many settings as are present.
    std::vector<std::uint8_t> start(std::size_t(std::min(wanted, fileSize)));
    if (read(0, start) != start.size()) return std::nullopt;
    auto map = DecodeLayersAndSettings(start, defaults);
    if (!map) return std::nullopt;
    auto trailer = ReadTrailer(fileSize, read, maxText);
    // An invalid trailer does not fail the map: hasText records it and text stays empty.
    map->hasText = trailer.has_value();
    if (trailer) map->text = std::move(trailer->text);
    return map;
}

std::optional<MapTrailer> DecodeTrailer(std::span<const std::uint8_t> bytes) {
    return ReadTrailer(bytes.size(), MemoryReader(bytes));
}

std::string_view StageName(std::string_view text) {
    // Without an LF, find gives npos and substr takes the whole text.
    return text.substr(0, text.find('\n'));
}

}  // namespace mapfile
