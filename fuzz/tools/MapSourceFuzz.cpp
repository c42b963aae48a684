// Map sources: any text parses to a map or to errors; a map without errors always encodes, and
// its star count matches its star cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/mapfile/MapFile.h"
#include "tools/mapsource/MapSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mapsource::ParsedMap parsed = mapsource::ParseMapSource(text);
    if (!parsed.Ok()) return 0;
    const auto bytes = mapfile::EncodeMap(parsed.map);
    if (!bytes) std::abort();
    if (parsed.map.settings.starCount != mapfile::CountStars(parsed.map.objectLayer)) std::abort();
    return 0;
}
