#include "PngWriter.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace kit {

bool WritePng(const std::string& path, const FrameBuffer& frame) {
    constexpr int w = FrameBuffer::kWidth;
    constexpr int h = FrameBuffer::kHeight;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < frame.color.size(); ++i) {
        const std::uint32_t argb = frame.color[i];
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(argb >> 16);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(argb >> 8);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>(argb);
        rgba[i * 4 + 3] = static_cast<std::uint8_t>(argb >> 24);
    }
    return stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace kit
