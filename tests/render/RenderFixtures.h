#pragma once
// Small textures and frame set-up shared by the renderer's tests.

#include <cstdint>
#include <functional>

#include "kit/render/FrameBuffer.h"
#include "kit/render/Texture.h"

namespace kit::test {

inline CTexture* MakeTexture(int w, int h, const std::function<std::uint32_t(int, int)>& texel) {
    kit::PixelVector px(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = texel(x, y);
    return CTexture::CreateFromPixels(w, h, std::move(px));
}

// Clears the frame and sets the states the game runs with (alpha test, alpha blending, no
// depth) unless a test changes them.
inline void ResetFrame(std::uint32_t background = 0xFF000000u) {
    Frame().Clear(background);
    States() = RenderStates{};
    States().alphaTest = true;
    States().blending = 1;
}

inline std::uint32_t Pixel(int x, int y) {
    return Frame().color[static_cast<std::size_t>(y) * FrameBuffer::kWidth + static_cast<std::size_t>(x)];
}

inline float Depth(int x, int y) { return Frame().depth[static_cast<std::size_t>(y) * FrameBuffer::kWidth + static_cast<std::size_t>(x)]; }

}  // namespace kit::test
