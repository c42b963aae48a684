/*
 * Turns PNG bytes into 16-bit colour-keyed surfaces. The kit decodes them to 32-bit ARGB pixels,
 * and each pixel is narrowed to 555. LoadSurfaceFile reads a whole file first and hands its bytes
 * to DecodeSurface.
 */
#include "editor/src/SheetFiles.h"

#include "formats/mapfile/MapFileIo.h"
#include "kit/render/Picture.h"

namespace editor {

std::optional<Surface> DecodeSurface(std::span<const std::uint8_t> bytes, std::uint16_t colorKey) {
    const std::optional<kit::Picture> picture = kit::DecodePicture(bytes);
    // A picture with a side of zero or less is refused rather than turned into an empty surface.
    if (!picture || picture->width <= 0 || picture->height <= 0) return std::nullopt;
    Surface surface(picture->width, picture->height);
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const std::uint32_t argb =
                picture->argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) +
                              static_cast<std::size_t>(x)];
            // Alpha is dropped, so transparency comes only from the colour key; for example, (255,
            // 0, 255) narrows to 0x7C1F.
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
