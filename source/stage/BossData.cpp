/*
 * Reads boss position files as decimal integers. ScanIntegers pulls bytes in 4096-byte chunks
 * through a read callback, over memory or a stage file, and feeds them one at a time to
 * IntegerScanner, which stops at the first bad token, at an overflow, or once enough values are
 * kept. KovviPointsFrom and KnivesFrom then turn the kept integers into points and knife
 * placements, holding every position to 0..kBossPositionLimit.
 */
#include "source/stage/BossData.h"

#include <algorithm>
#include <array>

#include "formats/mapfile/MapFile.h"
#include "source/stage/Map.h"
#include "source/stage/StageFiles.h"

// Fails to build if the largest map's pixel size no longer matches the clamp limit.
static_assert(kBossPositionLimit == CMap01_1::kMaxCells * mapfile::kCellPixels);

namespace {

bool IsBlank(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal integers taken one byte at a time, so that reading ends as soon as enough are kept
// or a token cannot be an integer (without waiting for the token's end).
class IntegerScanner {
public:
    explicit IntegerScanner(std::size_t maxValues) : maxValues_(maxValues) {}

    // False once reading has ended.
    bool Feed(std::uint8_t c) {
        // A blank between tokens is skipped; a blank inside a token ends it.
        if (IsBlank(c)) return !inToken_ || EndToken();
        if (!inToken_) {
            inToken_ = true;
            negative_ = false;
            digits_ = 0;
            magnitude_ = 0;
            if (c == '-' || c == '+') {
                negative_ = c == '-';
                return true;
            }
        }
        // A letter, a second sign, or a sign after digits ends reading.
        if (c < '0' || c > '9') return false;
        magnitude_ = magnitude_ * 10 + (c - '0');
        ++digits_;
        // The limit is INT32_MAX + 1 so that "-2147483648" passes; "2147483648" also passes here
        // and is rejected by EndToken. Checking after each digit keeps magnitude_ far below int64
        // overflow.
        return magnitude_ <= kMagnitudeLimit;
    }

    // The end of the bytes ends a token too.
    void Finish() {
        if (inToken_) EndToken();
    }

    bool Full() const { return values_.size() >= maxValues_; }
    std::vector<std::int32_t> Take() { return std::move(values_); }

private:
    static constexpr std::int64_t kMagnitudeLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

    bool EndToken() {
        inToken_ = false;
        const std::int64_t value = negative_ ? -magnitude_ : magnitude_;
        // digits_ is 0 for a lone sign, as in "- 5", and that ends reading.
        if (digits_ == 0 || value > std::numeric_limits<std::int32_t>::max()) return false;
        values_.push_back(static_cast<std::int32_t>(value));
        // False once full, so no further byte is fed.
        return !Full();
    }

    std::size_t maxValues_;
    std::vector<std::int32_t> values_;
    bool inToken_ = false;
    bool negative_ = false;
    int digits_ = 0;
    std::int64_t magnitude_ = 0;
};

std::vector<std::int32_t> ScanIntegers(std::uint64_t size, const mapfile::ReadAt& read, std::size_t maxValues) {
    IntegerScanner scanner(maxValues);
    if (scanner.Full()) return {};
    // Guards the product against overflow: with the default maxValues of SIZE_MAX, the bound is
    // the largest uint64 and the whole size is read.
    const std::uint64_t bound = maxValues > std::numeric_limits<std::uint64_t>::max() / kBossDataBytesPerValue
                                    ? std::numeric_limits<std::uint64_t>::max()
                                    : std::uint64_t{maxValues} * kBossDataBytesPerValue;
    const std::uint64_t end = std::min(size, bound);
    std::array<std::uint8_t, 4096> chunk;
    for (std::uint64_t offset = 0; offset < end;) {
        const std::size_t wanted = std::size_t(std::min<std::uint64_t>(chunk.size(), end - offset));
        const std::size_t got = read(offset, std::span(chunk).first(wanted));
        for (std::size_t i = 0; i < got; ++i)
            if (!scanner.Feed(chunk[i])) return scanner.Take();
        // A short read is taken as the end of the data; the partial token is still finished if end
        // equals size.
        if (got < wanted) break;
        offset += got;
    }
    // Cut by the bound, the last token may go on past it: it is not read.
    if (end == size) scanner.Finish();
    return scanner.Take();
}

std::int32_t HeldPosition(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, kBossPositionLimit); }

}  // namespace

std::vector<std::int32_t> ParseBossData(std::span<const std::uint8_t> bytes, std::size_t maxValues) {
    return ScanIntegers(bytes.size(), mapfile::MemoryReader(bytes), maxValues);
}

std::optional<std::vector<std::int32_t>> ReadBossDataFile(const std::string& path, std::size_t maxValues,
                                                          PathKind kind) {
    const StageFile file(path, kind);
    if (!file.IsOpen()) return std::nullopt;
    return ScanIntegers(file.Size(), file.Reader(), maxValues);
}

std::optional<std::string> OwnBossDataPath(const std::string& mapPath) {
    if (mapPath.size() < 3) return std::nullopt;
    // Example: "stage.map" becomes "stage.dat".
    return mapPath.substr(0, mapPath.size() - 3) + "dat";
}

KovviPoints KovviPointsFrom(const std::optional<std::vector<std::int32_t>>& data) {
    KovviPoints points;
    if (!data) return points;
    const auto& v = *data;
    // Three values set only point 1; point 2 keeps (0, 0).
    if (v.size() >= 2) {
        points.point1X = HeldPosition(v[0]);
        points.point1Y = HeldPosition(v[1]);
    }
    if (v.size() >= 4) {
        points.point2X = HeldPosition(v[2]);
        points.point2Y = HeldPosition(v[3]);
    }
    return points;
}

std::vector<KnifePlacement> KnivesFrom(const std::optional<std::vector<std::int32_t>>& data) {
    std::vector<KnifePlacement> knives;
    if (!data) return knives;
    const auto& v = *data;
    // Example: 7 values make 2 triples, and the seventh value is dropped.
    const std::size_t triples = std::min(v.size() / 3, kMaxKnives);
    for (std::size_t i = 0; i < 3 * triples; i += 3)
        if (v[i] != 0) knives.push_back({v[i], HeldPosition(v[i + 1]), HeldPosition(v[i + 2])});
    return knives;
}
