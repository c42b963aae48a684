#include "source/adv/SpriteManager.h"

#include "kit/Kit.h"
#include "kit/KitHooks.h"
#include "kit/render/Font.h"
#include "kit/render/FontSprite2D.h"
#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"
#include "source/adv/ScriptFont.h"
#include "source/adv/ScriptSprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace adv {

namespace {

constexpr int kVerticesPerQuad = 6;

kit::Rect ToKit(const ScriptRect& rect) { return kit::Rect{rect.x, rect.y, rect.w, rect.h}; }

// A text position truncated towards zero; a value a script made non-finite or huge is held
// inside the int range rather than converted out of it.
int TextPosition(float value) {
    if (!std::isfinite(value)) return 0;
    constexpr float kLimit = 1e9f;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

CSpriteManager& CSpriteManager::Get() {
    static CSpriteManager manager;
    return manager;
}

void CSpriteManager::ArmShutdownHook() {
    if (shutdownHookArmed_) return;
    shutdownHookArmed_ = true;
    kit::AddShutdownHook([] { CSpriteManager::Get().Clear(); });
}

void CSpriteManager::Clear() {
    shutdownHookArmed_ = false;
    for (const auto& entry : textures_.TakeAll()) {
        CSprite2D::Release(entry.handles.sprite);
        CTexture::Release(entry.handles.texture);
    }
    // Glyph sprites hold their font, so they go first.
    for (const auto& entry : glyphSprites_.TakeAll()) CFontSprite2D::Release(entry.handles);
    for (const auto& entry : fonts_.TakeAll()) CFont::Release(entry.handles);
    liveSprites_.ForEach([](ScriptSprite* sprite) { sprite->DropImage(); });
    liveFontSprites_.ForEach([](ScriptFontSprite* sprite) { sprite->DropResources(); });
    batches_.clear();
    batchIndex_.clear();
}

void CSpriteManager::AddDrawRequest(CTexture* texture, CSprite2D* sprite, const ScriptRect& dst, float z,
                                    const ScriptRect& src, std::uint32_t color, std::uint32_t angle) {
    if (!texture || !sprite) return;
    const auto [it, added] = batchIndex_.try_emplace({texture, sprite}, batches_.size());
    if (added) batches_.push_back(DrawBatch{texture, sprite, {}});
    batches_[it->second].requests.push_back(DrawRequest{src, dst, z, color, angle});
}

void CSpriteManager::CollectDrawRequests() {
    liveSprites_.ForEach([this](const ScriptSprite* sprite) {
        if (!sprite->Drawn()) return;
        AddDrawRequest(sprite->Texture(), sprite->KitSprite(), sprite->dst, sprite->dst_z, sprite->src, sprite->color,
                       sprite->angle);
    });
}

void CSpriteManager::RenderBatch(DrawBatch& batch) {
    CPrimitive2D::Resize(batch.sprite, kVerticesPerQuad * static_cast<int>(batch.requests.size()));
    CSprite2D::Begin(batch.sprite);
    for (DrawRequest& request : batch.requests) {
        // A negative size stands for the source's; zero stays zero.
        if (request.dst.w < 0.0f) request.dst.w = request.src.w;
        if (request.dst.h < 0.0f) request.dst.h = request.src.h;
        if (request.angle == 0) {
            CSprite2D::DrawRect(batch.sprite, ToKit(request.dst), request.z, ToKit(request.src), request.color, 1);
        } else {
            CSprite2D::DrawRectRotated(batch.sprite, ToKit(request.dst), request.z, ToKit(request.src), request.color,
                                       request.angle, 1, 0.0f, 0.0f);
        }
    }
}

void CSpriteManager::RenderFrame() {
    // Depth orders the story scene's layers; the rest of the game draws without it.
    Kit3D::SetZTestEnable(true);
    Kit3D::SetZWriteEnable(true);
    if (Kit3D::BeginScene()) {
        CollectDrawRequests();
        for (DrawBatch& batch : batches_) RenderBatch(batch);
        // A batch goes where its first request's depth puts it; the deepest first.
        std::vector<const DrawBatch*> order;
        for (const DrawBatch& batch : batches_) order.push_back(&batch);
        std::stable_sort(order.begin(), order.end(), [](const DrawBatch* a, const DrawBatch* b) {
            return a->requests.front().z > b->requests.front().z;
        });
        const auto nearStart = std::partition_point(
            order.begin(), order.end(), [](const DrawBatch* batch) { return batch->requests.front().z > kSplitDepth; });
        for (auto it = order.begin(); it != nearStart; ++it) {
            CSprite2D::End((*it)->sprite);
            CSprite2D::Render((*it)->sprite);
        }
        DrawFontSprites();
        for (auto it = nearStart; it != order.end(); ++it) {
            CSprite2D::End((*it)->sprite);
            CSprite2D::Render((*it)->sprite);
        }
        Kit3D::EndScene();
    }
    batches_.clear();
    batchIndex_.clear();
    Kit3D::SetZTestEnable(false);
    Kit3D::SetZWriteEnable(false);
}

void CSpriteManager::DrawFontSprites() {
    // Font sprites that share a glyph sprite stand together, groups in order of appearance.
    std::vector<CFontSprite2D*> groups;
    std::map<CFontSprite2D*, std::vector<const ScriptFontSprite*>> members;
    liveFontSprites_.ForEach([&](const ScriptFontSprite* sprite) {
        if (!sprite->draw || !sprite->GlyphSprite()) return;
        auto& group = members[sprite->GlyphSprite()];
        if (group.empty()) groups.push_back(sprite->GlyphSprite());
        group.push_back(sprite);
    });
    for (CFontSprite2D* glyphs : groups) {
        // A message as long as the scene could hold is drawn in batches, not queued whole.
        for (const ScriptFontSprite* sprite : members[glyphs])
            CFontSprite2D::RenderText(glyphs, sprite->DrawnText(), TextPosition(sprite->dst.x),
                                      TextPosition(sprite->dst.y), sprite->dst_z, sprite->color);
    }
}

}  // namespace adv
