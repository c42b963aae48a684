#pragma once
// Picture files at the kit's edge: decoding TGA, PNG and BMP bytes into ARGB pixels, and
// encoding ARGB pixels as PNG (frame captures, golden frames, the image tools).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "kit/render/PixelMemory.h"

namespace kit {

struct Picture {
    int width = 0;
    int height = 0;
    PixelVector argb;  // rows top to bottom, alpha in the top byte
};

// Largest side of a picture or texture.
inline constexpr int kMaxPictureSide = 8192;

// Most pixels a picture file may claim for each of its bytes, as far as its format can pack
// them: a small file that claims a huge picture is refused before memory is taken. A PNG's
// deflate stream gives at most 1032 bytes per byte, of up to 8 one-bit pixels each; a TGA
// run packet of two bytes repeats a pixel at most 128 times; a BMP spends a bit per pixel.
std::uint64_t MaxPixelsPerFileByte(std::span<const std::uint8_t> bytes);

// Decodes a picture; nothing when the bytes are not a picture this kit reads, it is larger
// than kMaxPictureSide on a side, or it claims more pixels than its bytes could hold.
std::optional<Picture> DecodePicture(std::span<const std::uint8_t> bytes);

// An entry of a LAG image archive found through the data lookup, unpacked straight into the
// picture's pixels; nothing, with `error` set to the archive's error text (kLagLoadError,
// kLagMemoryError), when it cannot be had or is larger than kMaxPictureSide on a side.
std::optional<Picture> LoadLagPicture(std::string_view file, std::string_view entry, const char** error);

// Encodes ARGB pixels as a PNG file image: with alpha as RGBA, else as opaque RGB.
std::vector<std::uint8_t> EncodePng(const Picture& picture, bool withAlpha);

}  // namespace kit
