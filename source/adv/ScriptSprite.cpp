/*
 * Implements the script `sprite` and `rect` types and their registration. Each sprite joins the
 * manager's live list when built and leaves it when destroyed. While it names a file or entry, it
 * holds one count on the texture-cache entry for that key: Load takes the count, ReleaseTexture
 * gives it up, and the shared kit texture and kit sprite are freed only when the cache reports no
 * holders left. Script handles share one reference count that starts at 1, and the sprite is
 * deleted when Release brings it to zero.
 */
#include "source/adv/ScriptSprite.h"

#include "kit/render/Sprite2D.h"
#include "kit/render/Texture.h"
#include "source/adv/ScriptNames.h"
#include "source/adv/types/ScriptStrings.h"
#include "source/adv/SpriteManager.h"

#include <angelscript.h>

#include <cstddef>
#include <new>

namespace adv {

using namespace AngelScript;

namespace {

// Room for one quad; the batch grows with the frame's need.
constexpr int kSpriteVertices = 6;

// Releases the kit objects of an image once its last holder has let it go.
void ReleaseImage(const std::string& key, CTexture* texture, CSprite2D* sprite) {
    // A nonzero result means other sprites still hold the key, so the shared kit objects stay. The
    // kit sprite goes before the texture that was set on it.
    if (CSpriteManager::Get().Textures().Release(key) != 0) return;
    CSprite2D::Release(sprite);
    CTexture::Release(texture);
}

}  // namespace

// A default sprite has no image, so even with its draw flag set, CollectDrawRequests passes null
// handles that AddDrawRequest drops.
ScriptSprite::ScriptSprite() { CSpriteManager::Get().AddLive(this); }

ScriptSprite::ScriptSprite(const std::string& file, const std::string& entry) {
    // Listed once loaded: a load that throws leaves no freed sprite in the manager's list.
    Load(file, entry);
    CSpriteManager::Get().AddLive(this);
}

// Assign on a fresh sprite finds no old image to release and leaves the count at 1.
ScriptSprite::ScriptSprite(const ScriptSprite& other) {
    Assign(other);
    CSpriteManager::Get().AddLive(this);
}

// Leaving the list first keeps the manager from reaching a sprite being destroyed. After the
// manager's Clear, DropImage has already emptied the name, so nothing is released twice.
ScriptSprite::~ScriptSprite() {
    CSpriteManager::Get().RemoveLive(this);
    ReleaseTexture();
}

// For ("a.lag", "x") the key is "5:a.lagx". Without the length, ("ab", "c") and ("a", "bc") would
// both give "abc" rather than "2:abc" and "1:abc".
std::string ScriptSprite::MakeTextureKey(const std::string& file, const std::string& entry) {
    if (file.empty() && entry.empty()) return {};
    return std::to_string(file.size()) + ":" + file + entry;
}

void ScriptSprite::Load(const std::string& file, const std::string& entry) {
    ReleaseTexture();
    file_ = file;
    entry_ = entry;
    // An empty file and entry mean no image: no cache entry is taken and no shutdown hook is
    // armed.
    if (!HoldsImage()) return;
    CSpriteManager& manager = CSpriteManager::Get();
    // A failed load is cached too: its sprites are never drawn, and the next sprite of the
    // key tries again only once they have all gone.
    const TextureHandles handles = manager.Textures().Acquire(MakeTextureKey(file_, entry_), [this] {
        TextureHandles made{};
        // A name that IsDataLookupName rejects is not loaded, so it leaves null handles that
        // AddDrawRequest skips.
        if (IsDataLookupName(file_)) made.texture = CTexture::CreateFromLAG(file_.c_str(), entry_.c_str(), 0);
        if (made.texture) {
            // The kit sprite is built only over a loaded texture; RenderBatch resizes its vertex
            // room to each frame's batch.
            made.sprite = CSprite2D::Create(kSpriteVertices, 1, 1);
            CSprite2D::SetTexture(made.sprite, 0, made.texture);
        }
        return made;
    });
    texture_ = handles.texture;
    kitSprite_ = handles.sprite;
    // Armed after every acquire, failed loads included, since those also leave a cache entry
    // behind.
    manager.ArmShutdownHook();
}

void ScriptSprite::ReleaseTexture() {
    // The key comes from the current name, and DropImage empties that name, so a second call finds
    // no image and releases nothing.
    if (HoldsImage()) ReleaseImage(MakeTextureKey(file_, entry_), texture_, kitSprite_);
    DropImage();
}

// Only clears fields and leaves the cache counts untouched, so it suits kit objects the manager
// has already released.
void ScriptSprite::DropImage() {
    file_.clear();
    entry_.clear();
    texture_ = nullptr;
    kitSprite_ = nullptr;
}

ScriptSprite& ScriptSprite::Assign(const ScriptSprite& other) {
    // Hold the new image first: when both are the same, the count never reaches zero.
    const bool holds = other.HoldsImage() &&
                       CSpriteManager::Get().Textures().AddRef(MakeTextureKey(other.file_, other.entry_)) > 0;
    // The name and handles are copied out before ReleaseTexture, because when other is this
    // sprite, that call empties the very fields being copied. If AddRef does not report a count
    // above zero, the copy takes no image.
    const std::string file = holds ? other.file_ : std::string();
    const std::string entry = holds ? other.entry_ : std::string();
    CTexture* texture = holds ? other.texture_ : nullptr;
    CSprite2D* kitSprite = holds ? other.kitSprite_ : nullptr;
    ReleaseTexture();
    file_ = file;
    entry_ = entry;
    texture_ = texture;
    kitSprite_ = kitSprite;
    // The drawing fields, the draw flag included, are copied whatever happened to the image; the
    // reference count is not.
    src = other.src;
    dst = other.dst;
    dst_z = other.dst_z;
    color = other.color;
    angle = other.angle;
    draw = other.draw;
    return *this;
}

int ScriptSprite::Release() {
    const int refs = --refs_;
    // The destructor is private, so this is the only way a sprite is destroyed.
    if (refs == 0) delete this;
    return refs;
}

void ScriptSprite::SetDst(const ScriptRect& rect) {
    dst = rect;
    // Only an exact 0 x 0 takes the source size as it stands now. With a src of 32 x 16, {10, 20,
    // 0, 0} becomes {10, 20, 32, 16}, while {10, 20, 0, 5} is kept as it is. Negative sizes are
    // left for RenderBatch.
    if (dst.w == 0.0f && dst.h == 0.0f) {
        dst.w = src.w;
        dst.h = src.h;
    }
}

namespace {

void RectDefault(asIScriptGeneric* gen) { new (gen->GetObject()) ScriptRect(); }

void RectFromValues(asIScriptGeneric* gen) {
    new (gen->GetObject())
        ScriptRect{gen->GetArgFloat(0), gen->GetArgFloat(1), gen->GetArgFloat(2), gen->GetArgFloat(3)};
}

void SpriteDefault(asIScriptGeneric* gen) { gen->SetReturnAddress(new ScriptSprite()); }

void SpriteCopy(asIScriptGeneric* gen) {
    gen->SetReturnAddress(new ScriptSprite(*static_cast<const ScriptSprite*>(gen->GetArgObject(0))));
}

void SpriteFromImage(asIScriptGeneric* gen) {
    gen->SetReturnAddress(
        new ScriptSprite(CopyScriptString(gen->GetArgAddress(0)), CopyScriptString(gen->GetArgAddress(1))));
}

}  // namespace

void RegisterSpriteTypes(asIScriptEngine* engine) {
    // Registered as POD, so the engine copies and destroys rect values without calling back into
    // C++.
    engine->RegisterObjectType("rect", sizeof(ScriptRect),
                               asOBJ_VALUE | asOBJ_POD | asOBJ_APP_CLASS_C | asOBJ_APP_CLASS_ALLFLOATS);
    engine->RegisterObjectBehaviour("rect", asBEHAVE_CONSTRUCT, "void f()", asFUNCTION(RectDefault), asCALL_GENERIC);
    engine->RegisterObjectBehaviour("rect", asBEHAVE_CONSTRUCT, "void f(float, float, float, float)",
                                    asFUNCTION(RectFromValues), asCALL_GENERIC);
    engine->RegisterObjectProperty("rect", "float x", offsetof(ScriptRect, x));
    engine->RegisterObjectProperty("rect", "float y", offsetof(ScriptRect, y));
    engine->RegisterObjectProperty("rect", "float w", offsetof(ScriptRect, w));
    engine->RegisterObjectProperty("rect", "float h", offsetof(ScriptRect, h));

    // A plain reference type: a sprite holds no script references, so it is freed at its
    // last release rather than waiting for a collector pass.
    engine->RegisterObjectType("sprite", 0, asOBJ_REF);
    engine->RegisterObjectBehaviour("sprite", asBEHAVE_FACTORY, "sprite@ f()", asFUNCTION(SpriteDefault),
                                    asCALL_GENERIC);
    engine->RegisterObjectBehaviour("sprite", asBEHAVE_FACTORY, "sprite@ f(const sprite &in)", asFUNCTION(SpriteCopy),
                                    asCALL_GENERIC);
    engine->RegisterObjectBehaviour("sprite", asBEHAVE_FACTORY, "sprite@ f(const string &in, const string &in)",
                                    asFUNCTION(SpriteFromImage), asCALL_GENERIC);
    // operator= is deleted, so script assignment goes through Assign and its hold-before-release
    // order.
    engine->RegisterObjectMethod("sprite", "sprite &opAssign(const sprite &in)", asMETHOD(ScriptSprite, Assign),
                                 asCALL_THISCALL);
    engine->RegisterObjectBehaviour("sprite", asBEHAVE_ADDREF, "void f()", asMETHOD(ScriptSprite, AddRef),
                                    asCALL_THISCALL);
    engine->RegisterObjectBehaviour("sprite", asBEHAVE_RELEASE, "void f()", asMETHOD(ScriptSprite, Release),
                                    asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "void RequestDraw()", asMETHOD(ScriptSprite, RequestDraw), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "void CancelDraw()", asMETHOD(ScriptSprite, CancelDraw), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "const rect& GetSrc()", asMETHOD(ScriptSprite, GetSrc), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "const rect& GetDst()", asMETHOD(ScriptSprite, GetDst), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "float GetDstZ()", asMETHOD(ScriptSprite, GetDstZ), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "uint GetColor()", asMETHOD(ScriptSprite, GetColor), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "uint GetAngle()", asMETHOD(ScriptSprite, GetAngle), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "void SetSrc(const rect &in)", asMETHOD(ScriptSprite, SetSrc),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "void SetDst(const rect &in)", asMETHOD(ScriptSprite, SetDst),
                                 asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "void SetDstZ(float)", asMETHOD(ScriptSprite, SetDstZ), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "void SetColor(uint)", asMETHOD(ScriptSprite, SetColor), asCALL_THISCALL);
    engine->RegisterObjectMethod("sprite", "void SetAngle(uint)", asMETHOD(ScriptSprite, SetAngle), asCALL_THISCALL);
    // The engine reaches the fields by offset; the class is not standard-layout because of
    // its strings, which the offsets do not cross.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    engine->RegisterObjectProperty("sprite", "rect  src", offsetof(ScriptSprite, src));
    // A script that writes dst directly bypasses the 0 x 0 rule, which only SetDst applies.
    engine->RegisterObjectProperty("sprite", "rect  dst", offsetof(ScriptSprite, dst));
    engine->RegisterObjectProperty("sprite", "float dst_z", offsetof(ScriptSprite, dst_z));
    engine->RegisterObjectProperty("sprite", "uint  color", offsetof(ScriptSprite, color));
    engine->RegisterObjectProperty("sprite", "uint  angle", offsetof(ScriptSprite, angle));
#pragma GCC diagnostic pop
}

}  // namespace adv
