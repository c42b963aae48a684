#pragma once
// A rectangle of the kit's drawing calls: position and size in pixels (destination rectangles
// in client pixels, source rectangles in texture pixels).

namespace kit {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

}  // namespace kit
