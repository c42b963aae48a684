#pragma once
// Sprite batches: a batch collects textured quads between `Begin` and `End` and draws them
// into the kit's frame at `Render`, in the order queued, or from the highest z to the lowest
// when it was created with depth sorting. Its capacity is only a hint: a batch grows and
// never drops a quad. Handles are plain pointers; a null handle makes every call a no-op.

#include <cstdint>
#include <vector>

#include "kit/render/Raster.h"
#include "kit/render/Rect.h"

class CTexture;

// The primitive base of the kit's batches: the queued quads and their storage.
class CPrimitive2D {
public:
    // Makes room for the given number of vertices (six to a quad); the queue is kept.
    static bool Resize(CPrimitive2D* primitive, int vertices);

    CPrimitive2D(const CPrimitive2D&) = delete;
    CPrimitive2D& operator=(const CPrimitive2D&) = delete;

protected:
    CPrimitive2D() = default;
    ~CPrimitive2D() = default;

    std::vector<kit::Quad> quads_;
};

class CSprite2D : public CPrimitive2D {
public:
    // capacity: quads expected per frame (a hint); vertexType: the game passes 1; zSort:
    // draw the queue from the highest z to the lowest.
    static CSprite2D* Create(int capacity, int vertexType, int zSort);
    static void Release(CSprite2D* sprite);

    // Binds the texture of stage 0 (the only stage), holding a reference to it; null unbinds.
    static bool SetTexture(CSprite2D* sprite, int stage, CTexture* texture);

    // Empties the queue.
    static void Begin(CSprite2D* sprite);
    // Queues the source rectangle of the texture drawn over the destination at depth z,
    // multiplied by colour (ARGB). The last argument is the number of texture stages the
    // quad uses; the game passes 1.
    static void DrawRect(CSprite2D* sprite, const kit::Rect& dst, float z, const kit::Rect& src,
                         std::uint32_t colour, int stages);
    // The same quad turned by angle (low 16 bits, 65536 to a turn, clockwise on screen) about
    // the destination's centre moved by (originX, originY); the game passes 0.0 for both.
    static void DrawRectRotated(CSprite2D* sprite, const kit::Rect& dst, float z, const kit::Rect& src,
                                std::uint32_t colour, std::uint32_t angle, int stages, float originX,
                                float originY);
    // Closes the queue; `Render` draws it, again on every call until the next `Begin`.
    static void End(CSprite2D* sprite);
    static void Render(CSprite2D* sprite);

    int QueuedQuads() const { return static_cast<int>(quads_.size()); }

private:
    explicit CSprite2D(bool zSort) : zSort_(zSort) {}
    ~CSprite2D();

    CTexture* texture_ = nullptr;
    bool zSort_;
};
