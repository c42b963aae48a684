#pragma once
// The kit's one software rasterizer. Every sprite quad and glyph of both backends goes
// through here, so a frame depends only on the calls made, never on the compiler or the
// machine: coordinates are mapped in double precision without contraction, sines come from
// a table rounded to 2^-30, and colours are combined with exactly rounded integer arithmetic.
//
// Rules: a pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the destination
// rectangle (left and top edges inside, right and bottom outside); it samples the nearest
// texel of the source rectangle mapped linearly over the destination, and a texel outside
// the texture draws nothing. The vertex colour multiplies the texel, alpha included. With
// the alpha test on, alpha 0 draws nothing and writes no depth. The depth test passes when
// z <= the stored depth (larger z is farther). Blending 0 replaces, 1 mixes by source alpha,
// 2 adds the source weighted by its alpha. The frame stays opaque.

#include <cstdint>
#include <span>

#include "kit/render/FrameBuffer.h"
#include "kit/render/Rect.h"

class CTexture;

namespace kit {

struct Quad {
    const CTexture* texture = nullptr;
    Rect dst;
    Rect src;
    float z = 0.0f;
    std::uint32_t colour = 0xFFFFFFFFu;  // ARGB
    std::uint16_t angle = 0;             // 65536 to a turn, clockwise on screen
    float originX = 0.0f;                // the turning centre's offset from the
    float originY = 0.0f;                // destination's centre
};

void DrawQuad(const Quad& quad, FrameBuffer& frame, const RenderStates& states);

// While off, frames are neither cleared nor drawn into: quads are still queued and logged,
// so a long scripted run that reads no pixel skips the work of shading them. On by default.
void SetPixelsDrawn(bool on);
bool PixelsDrawn();

// Runs are shaded eight pixels at a time where the processor has AVX2, else four at a time,
// with the same pixels either way. While not allowed, every run takes the four-pixel way, so
// that a test can shade both ways on one machine. WideShading says which way is in use.
void SetWideShading(bool allowed);
bool WideShading();

// Draws quads in the given order, or from the highest z to the lowest (equal z in the
// given order) when sortByDepth is set.
void DrawQuads(std::span<const Quad> quads, bool sortByDepth, FrameBuffer& frame,
               const RenderStates& states);

}  // namespace kit
