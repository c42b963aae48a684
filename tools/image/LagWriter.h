#pragma once
// Writes LAG image archives: "LAG\0" and four zero bytes, then each entry's 32-byte header
// and data. Entries of formats 4 to 7 are packed as bare LZSS streams.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kit/render/Picture.h"

struct LagEntry {
    std::string name;  // at most 15 bytes
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t format = 1;           // 0 to 7
    std::vector<std::uint8_t> pixels;  // unpacked, in layout format & 3
};

// The archive, or nothing (with a reason) when an entry's name, format or pixel count is wrong.
std::optional<std::vector<std::uint8_t>> BuildLag(std::span<const LagEntry> entries, std::string* error);

// An entry holding a picture converted to the format's layout.
LagEntry LagEntryFromPicture(const std::string& name, const kit::Picture& picture, std::int32_t format);
