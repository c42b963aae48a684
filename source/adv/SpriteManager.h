#pragma once
// The one object that draws a story scene and shares the kit objects that script sprites and
// font sprites use. It outlives every script host: cached kit objects survive from one story
// scene to the next while some script object holds them.

#include "source/adv/LiveList.h"
#include "source/adv/ResourceCache.h"
#include "source/adv/ScriptRect.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CFont;
class CFontSprite2D;
class CSprite2D;
class CTexture;

namespace adv {

class ScriptFontSprite;
class ScriptSprite;

struct TextureHandles {
    CTexture* texture = nullptr;
    CSprite2D* sprite = nullptr;
};
using TextureCache = ResourceCache<TextureHandles>;
template <class Handle>
using NamedResourceCache = ResourceCache<Handle*>;

// One queued sprite draw.
struct DrawRequest {
    ScriptRect src;
    ScriptRect dst;
    float z = 0.0f;
    std::uint32_t color = 0;
    std::uint32_t angle = 0;
};

// The draws of one (texture, kit sprite) pair in one frame, in the order queued.
struct DrawBatch {
    CTexture* texture = nullptr;
    CSprite2D* sprite = nullptr;
    std::vector<DrawRequest> requests;
};

class CSpriteManager {
public:
    // Batches whose first request lies deeper than this are drawn before the text, the
    // others after it.
    static constexpr float kSplitDepth = 32267.0f;

    static CSpriteManager& Get();

    TextureCache& Textures() { return textures_; }
    NamedResourceCache<CFont>& Fonts() { return fonts_; }
    NamedResourceCache<CFontSprite2D>& GlyphSprites() { return glyphSprites_; }

    // The live script objects, in creation order.
    std::vector<ScriptSprite*> LiveSprites() const { return liveSprites_.Items(); }
    std::vector<ScriptFontSprite*> LiveFontSprites() const { return liveFontSprites_.Items(); }
    void AddLive(ScriptSprite* sprite) { liveSprites_.Add(sprite); }
    void AddLive(ScriptFontSprite* sprite) { liveFontSprites_.Add(sprite); }
    void RemoveLive(ScriptSprite* sprite) { liveSprites_.Remove(sprite); }
    void RemoveLive(ScriptFontSprite* sprite) { liveFontSprites_.Remove(sprite); }

    // Makes sure the caches are emptied, and their kit objects released, before the kit
    // shuts down; called whenever a kit object is cached.
    void ArmShutdownHook();
    // Releases every cached kit object and makes the live script objects forget theirs.
    void Clear();

    // Queues one draw; nothing for a pair without an image.
    void AddDrawRequest(CTexture* texture, CSprite2D* sprite, const ScriptRect& dst, float z, const ScriptRect& src,
                        std::uint32_t color, std::uint32_t angle);
    // Queues the draw of every live sprite whose draw flag is set, as it is now.
    void CollectDrawRequests();
    // Draws one story-scene frame: deep batches, the text, then the near batches.
    void RenderFrame();
    // The text layer: every live font sprite that is drawn and has a glyph sprite.
    void DrawFontSprites();

    const std::vector<DrawBatch>& Batches() const { return batches_; }

private:
    CSpriteManager() = default;

    void RenderBatch(DrawBatch& batch);

    TextureCache textures_;
    NamedResourceCache<CFont> fonts_;
    NamedResourceCache<CFontSprite2D> glyphSprites_;
    LiveList<ScriptSprite> liveSprites_;
    LiveList<ScriptFontSprite> liveFontSprites_;
    // In the order of their first request, so that a frame draws the same every run.
    std::vector<DrawBatch> batches_;
    std::map<std::pair<CTexture*, CSprite2D*>, std::size_t> batchIndex_;
    bool shutdownHookArmed_ = false;
};

}  // namespace adv
