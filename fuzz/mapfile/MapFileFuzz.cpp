// Reads arbitrary bytes as a map and as a trailer; a map that reads must encode back to the
// same layers and settings, and a trailer read in pieces with a kept length must agree with
// the whole one.
#include <cstdint>
#include <cstdlib>

#include "formats/mapfile/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto trailer = mapfile::DecodeTrailer(bytes);
    const std::size_t keep = size % 300;
    const auto kept = mapfile::ReadTrailer(size, mapfile::MemoryReader(bytes), keep);
    if (kept.has_value() != trailer.has_value()) std::abort();
    if (trailer && (kept->starCount != trailer->starCount || kept->text != trailer->text.substr(0, keep)))
        std::abort();
    const auto stars = mapfile::ReadStarCount(size, mapfile::MemoryReader(bytes));
    if (trailer && stars != trailer->starCount) std::abort();

    auto map = mapfile::DecodeMap(bytes);
    if (!map) return 0;
    if (trailer && (!map->hasText || trailer->text != map->text)) std::abort();
    (void)mapfile::StageName(map->text);
    const auto again = mapfile::EncodeMap(*map);
    if (!again) return 0;  // N or the text would not fit an int32
    const auto back = mapfile::DecodeMap(*again);
    if (!back || back->largeLayer != map->largeLayer || back->blockLayer != map->blockLayer ||
        back->objectLayer != map->objectLayer || back->settings != map->settings ||
        back->text != map->text)
        std::abort();
    return 0;
}
