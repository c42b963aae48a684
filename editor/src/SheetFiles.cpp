#include "editor/src/SheetFiles.h"

#include <algorithm>
#include <array>

#include "formats/ByteCursor.h"
#include "formats/mapfile/MapFileIo.h"
#include "kit/render/Picture.h"

namespace editor {
namespace {

std::uint32_t BigEndian(std::uint32_t littleEndian) {
    return (littleEndian & 0xFF) << 24 | (littleEndian & 0xFF00) << 8 | (littleEndian >> 8 & 0xFF00) |
           littleEndian >> 24;
}

// The decoder takes memory for the chunk lengths a file claims before it finds the bytes
// missing, so every chunk is first checked to lie inside the file.
bool IsWholePng(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return false;
    }
    constexpr std::uint32_t kEnd = 'I' | 'E' << 8 | 'N' << 16 | std::uint32_t{'D'} << 24;
    ByteCursor cursor(bytes);
    cursor.Skip(kSignature.size());
    std::uint32_t length = 0, type = 0;
    while (cursor.U32(length) && cursor.U32(type)) {
        if (!cursor.Skip(BigEndian(length)) || !cursor.Skip(4)) return false;  // data, CRC
        if (type == kEnd) return true;
    }
    return false;
}

}  // namespace

std::optional<Surface> DecodeSurface(std::span<const std::uint8_t> bytes, std::uint16_t colorKey) {
    if (!IsWholePng(bytes)) return std::nullopt;
    const std::optional<kit::Picture> picture = kit::DecodePicture(bytes);
    if (!picture || picture->width <= 0 || picture->height <= 0) return std::nullopt;
    Surface surface(picture->width, picture->height);
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const std::uint32_t argb =
                picture->argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) +
                              static_cast<std::size_t>(x)];
            surface.SetPixel(x, y, Rgb555(argb >> 16 & 255, argb >> 8 & 255, argb & 255));
        }
    }
    surface.SetColorKey(colorKey);
    return surface;
}

std::optional<Surface> LoadSurfaceFile(const std::string& path, std::uint16_t colorKey) {
    const auto bytes = mapfile::ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return DecodeSurface(*bytes, colorKey);
}

}  // namespace editor
