/*
 * Turns the frame's packed ARGB words into RGBA bytes, has stb_image_write encode them into a
 * memory buffer through a callback, then writes that buffer to the file in one call; failing to
 * encode, open, write or close returns false.
 */
#include "PngWriter.h"

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace kit {

bool WritePng(const std::string& path, const FrameBuffer& frame) {
    constexpr int w = FrameBuffer::kWidth;
    constexpr int h = FrameBuffer::kHeight;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < frame.color.size(); ++i) {
        const std::uint32_t argb = frame.color[i];
        // Example: 0x80FF4000 gives bytes FF 40 00 80, so red, green and blue come from the lower
        // three bytes and alpha from the top one.
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(argb >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(argb);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
    }
    // Encoded in memory and written here: the encoder's own file writing checks no write.
    std::vector<std::uint8_t> png;
    // The encoder may call this more than once; each chunk is appended in order.
    const auto append = [](void* context, void* data, int size) {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4) == 0) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // The file is closed even after a short write, and a failed close also counts as failure.
    return std::fclose(out) == 0 && written;
}

}  // namespace kit
