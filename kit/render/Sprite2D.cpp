/*
 * Queues quads for a batch and hands them to the rasterizer. SetTexture keeps a counted reference
 * to the bound texture, which the destructor releases. Render stamps the bound texture onto every
 * queued quad, logs them when the draw log is on, and draws them into the kit's frame with the
 * kit's states. The queue is cleared only by Begin, so each Render between two Begins draws the
 * same quads again.
 */
#include "Sprite2D.h"

#include <algorithm>

#include "kit/render/DrawLog.h"
#include "kit/render/FrameBuffer.h"
#include "kit/render/Texture.h"

// Converts vertices to quads, six to a quad, plus one, capped at 65536; 600 vertices reserve 101
// quads, and 0 reserves 1.
bool CPrimitive2D::Resize(CPrimitive2D* primitive, int vertices) {
    if (!primitive || vertices < 0) return false;
    // The size is a hint, like a batch's capacity: the batch still grows past it.
    primitive->quads_.reserve(static_cast<std::size_t>(std::min(vertices / 6 + 1, 65536)));
    return true;
}

CSprite2D* CSprite2D::Create(int capacity, int /*vertexType*/, int zSort) {
    auto* sprite = new CSprite2D(zSort != 0);
    // A zero or negative capacity reserves one quad, and anything above 65536 reserves 65536.
    sprite->quads_.reserve(static_cast<std::size_t>(std::clamp(capacity, 1, 65536)));
    return sprite;
}

CSprite2D::~CSprite2D() { CTexture::Release(texture_); }

void CSprite2D::Release(CSprite2D* sprite) { delete sprite; }

bool CSprite2D::SetTexture(CSprite2D* sprite, int stage, CTexture* texture) {
    if (!sprite || stage != 0) return false;
    // Taking the new reference before dropping the old one keeps a texture alive when it is bound
    // again over itself.
    CTexture::AddRef(texture);
    CTexture::Release(sprite->texture_);
    sprite->texture_ = texture;
    return true;
}

void CSprite2D::Begin(CSprite2D* sprite) {
    if (sprite) sprite->quads_.clear();
}

void CSprite2D::DrawRect(CSprite2D* sprite, const kit::Rect& dst, float z, const kit::Rect& src,
                         std::uint32_t colour, int /*stages*/) {
    if (!sprite) return;
    // The texture stays null here because Render fills it in from the batch.
    sprite->quads_.push_back(kit::Quad{nullptr, dst, src, z, colour, 0, 0.0f, 0.0f});
}

void CSprite2D::DrawRectRotated(CSprite2D* sprite, const kit::Rect& dst, float z, const kit::Rect& src,
                                std::uint32_t colour, std::uint32_t angle, int /*stages*/, float originX,
                                float originY) {
    if (!sprite) return;
    // Only the low 16 bits of the angle are kept, so 65536 is the same as 0.
    sprite->quads_.push_back(
        kit::Quad{nullptr, dst, src, z, colour, static_cast<std::uint16_t>(angle & 0xFFFF), originX, originY});
}

// Nothing to finish: the queue is drawn as it stands.
void CSprite2D::End(CSprite2D* /*sprite*/) {}

void CSprite2D::Render(CSprite2D* sprite) {
    if (!sprite) return;
    // Quads sample the texture bound when the batch is drawn.
    for (kit::Quad& q : sprite->quads_) q.texture = sprite->texture_;
    if (kit::DrawLogEnabled()) {
        // Quads drawn with no texture are logged with an empty sheet key, and each one records the
        // blending in force at this Render.
        const std::string sheet = sprite->texture_ ? sprite->texture_->Key() : std::string();
        for (const kit::Quad& q : sprite->quads_)
            kit::LogQuad({sheet, q.dst, q.src, q.z, q.colour, q.angle, kit::States().blending});
    }
    kit::DrawQuads(sprite->quads_, sprite->zSort_, kit::Frame(), kit::States());
}
