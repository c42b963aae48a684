#pragma once
// The script type `rect`: a rectangle in pixels, the layout scripts see (four floats).

namespace adv {

struct ScriptRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};
static_assert(sizeof(ScriptRect) == 16, "scripts see rect as four floats");

}  // namespace adv
