/*
 * Holds the kit's single frame and render states as function-local statics, and clears the frame.
 */
#include "FrameBuffer.h"

#include <algorithm>

namespace kit {

void FrameBuffer::Clear(std::uint32_t argb) {
    std::fill(color.begin(), color.end(), argb);
    // Every depth returns to the far end.
    std::fill(depth.begin(), depth.end(), kFarDepth);
}

FrameBuffer& Frame() {
    // Made on first call and shared by every caller.
    static FrameBuffer frame;
    return frame;
}

RenderStates& States() {
    static RenderStates states;
    return states;
}

}  // namespace kit
