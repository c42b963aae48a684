#pragma once
// The script type `sprite`: a rectangle of one LAG image entry drawn at a rectangle of the
// screen, with depth, colour and rotation, in every frame while its draw flag is set. Sprites
// of the same file and entry share one kit texture and one kit sprite through the sprite
// manager's texture cache.

#include "source/adv/ScriptRect.h"

#include <cstdint>
#include <string>

class CSprite2D;
class CTexture;

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

class ScriptSprite {
public:
    static constexpr float kDefaultDepth = 32767.0f;

    // No image; never drawn until another sprite is assigned to it.
    ScriptSprite();
    ScriptSprite(const std::string& file, const std::string& entry);
    ScriptSprite(const ScriptSprite& other);
    ScriptSprite& operator=(const ScriptSprite&) = delete;

    // The texture-cache key of an image; empty for no image. The file's length leads, so two
    // different (file, entry) pairs never share a key.
    static std::string MakeTextureKey(const std::string& file, const std::string& entry);

    // Takes the image of (file, entry), from the cache or newly loaded, in place of its own.
    void Load(const std::string& file, const std::string& entry);
    // Gives up its image (its hold on the cache entry, whether or not the load succeeded).
    void ReleaseTexture();
    // Copies everything but the reference count; the new image is held before the old one is
    // given up, so assigning a sole holder to itself keeps the image.
    ScriptSprite& Assign(const ScriptSprite& other);
    // Forgets kit objects that the manager has already released (kit shutdown).
    void DropImage();

    void AddRef() { ++refs_; }
    int Release();

    void RequestDraw() { draw = true; }
    void CancelDraw() { draw = false; }
    const ScriptRect& GetSrc() const { return src; }
    const ScriptRect& GetDst() const { return dst; }
    float GetDstZ() const { return dst_z; }
    std::uint32_t GetColor() const { return color; }
    std::uint32_t GetAngle() const { return angle; }
    void SetSrc(const ScriptRect& rect) { src = rect; }
    // A destination of size 0 x 0 takes the source's size.
    void SetDst(const ScriptRect& rect);
    void SetDstZ(float z) { dst_z = z; }
    void SetColor(std::uint32_t value) { color = value; }
    void SetAngle(std::uint32_t value) { angle = value; }

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }
    CTexture* Texture() const { return texture_; }
    CSprite2D* KitSprite() const { return kitSprite_; }
    bool Drawn() const { return draw; }
    int RefCount() const { return refs_; }

    // Script-visible fields.
    ScriptRect src;
    ScriptRect dst;
    float dst_z = kDefaultDepth;
    std::uint32_t color = 0xFFFFFFFFu;
    std::uint32_t angle = 0;
    bool draw = false;

private:
    ~ScriptSprite();

    bool HoldsImage() const { return !file_.empty() || !entry_.empty(); }

    std::string file_;
    std::string entry_;
    CTexture* texture_ = nullptr;
    CSprite2D* kitSprite_ = nullptr;
    int refs_ = 1;
};

// Registers `rect` and `sprite`.
void RegisterSpriteTypes(AngelScript::asIScriptEngine* engine);

}  // namespace adv
