#pragma once
// The kit's one frame: 640 x 480 ARGB8888 colour (top row first) with its depth buffer,
// and the render states the Kit3D calls set. Both backends present this same buffer, so a
// headless frame equals a windowed one pixel for pixel.

#include <cstdint>
#include <limits>
#include <vector>

#include "kit/render/PixelMemory.h"

namespace kit {

struct FrameBuffer {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // Larger depth is farther; a clear puts every pixel at the far end.
    static constexpr float kFarDepth = std::numeric_limits<float>::infinity();

    PixelVector color = PixelVector(kWidth * kHeight, 0xFF000000u);
    std::vector<float, PixelAllocator<float>> depth = std::vector<float, PixelAllocator<float>>(kWidth * kHeight, kFarDepth);

    // Clearing the colour also clears the depth, so one scene's sprites never hide the next's.
    void Clear(std::uint32_t argb);
};

struct RenderStates {
    bool filter = false;     // point sampling either way; kept for the calls that set it
    bool alphaTest = false;  // alpha 0 is not drawn
    int blending = 0;        // 0 none, 1 source alpha / inverse source alpha, 2 additive
    bool zTest = false;      // LESSEQUAL
    bool zWrite = false;
};

FrameBuffer& Frame();
RenderStates& States();

}  // namespace kit
