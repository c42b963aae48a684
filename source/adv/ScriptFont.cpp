/*
 * Implements the three counted font types and how a font sprite gets its kit objects. A font and a
 * font message are plain descriptions: Assign copies them field by field, and each builds a cache
 * key from all of its fields. A font sprite's Init drops whatever it held, then Build acquires the
 * font and the glyph sprite from the sprite manager's caches under those keys, so sprites with
 * equal descriptions share both. Each key a sprite holds counts once in its cache, and every
 * sprite is listed with the manager from construction to destruction.
 */
#include "source/adv/ScriptFont.h"

#include "formats/ShiftJis.h"
#include "kit/render/Font.h"
#include "kit/render/FontSprite2D.h"
#include "source/adv/memory/RunHeap.h"
#include "source/adv/SpriteManager.h"

namespace adv {

namespace {

// Vertices of one glyph quad.
constexpr int kVerticesPerGlyph = 6;

// Each switch becomes one character of a key, so switches written side by side stay apart: bold on
// and italic off give "10".
const char* Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

const char ScriptFont::kDefaultName[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";

ScriptFont& ScriptFont::Assign(const ScriptFont& other) {
    if (&other == this) return *this;
    name = other.name;
    size = other.size;
    is_bold = other.is_bold;
    is_italic = other.is_italic;
    return *this;
}

void ScriptFont::Release() {
    if (Drop() == 0) delete this;
}

// For name "abc", size 16, bold on and italic off, the key is "3:abc|16|10"; the length prefix
// keeps a name containing "|" from imitating another field.
std::string ScriptFont::MakeCacheKey() const {
    return std::to_string(name.size()) + ":" + name + "|" + std::to_string(size) + "|" + Flag(is_bold) +
           Flag(is_italic);
}

ScriptFontMessage& ScriptFontMessage::Assign(const ScriptFontMessage& other) {
    if (&other == this) return *this;
    message = other.message;
    glyphCapacity = other.glyphCapacity;
    is_alpha = other.is_alpha;
    is_zsort = other.is_zsort;
    is_antialias = other.is_antialias;
    return *this;
}

void ScriptFontMessage::Release() {
    if (Drop() == 0) delete this;
}

// The message's length precedes it and the font key comes last, so the text cannot run into the
// font key: alpha and zsort on, antialias off, capacity 1024, message "hi" and font key K give
// "110|1024|2:hiK".
std::string ScriptFontMessage::MakeCacheKey(const std::string& fontKey) const {
    return std::string(Flag(is_alpha)) + Flag(is_zsort) + Flag(is_antialias) + "|" + std::to_string(glyphCapacity) +
           "|" + std::to_string(message.size()) + ":" + message + fontKey;
}

ScriptFontSprite::ScriptFontSprite() { CSpriteManager::Get().AddLive(this); }

// A copy is a new script object with a count of its own.
ScriptFontSprite::ScriptFontSprite(const ScriptFontSprite& other) : CountedScriptObject() {  // NOLINT(bugprone-copy-constructor-init)
    Assign(other);
    CSpriteManager::Get().AddLive(this);
}

ScriptFontSprite::~ScriptFontSprite() {
    CSpriteManager::Get().RemoveLive(this);
    ReleaseResources();
}

void ScriptFontSprite::Release() {
    if (Drop() == 0) delete this;
}

ScriptFontSprite& ScriptFontSprite::Assign(const ScriptFontSprite& other) {
    if (&other == this) return *this;
    ReleaseResources();
    CSpriteManager& manager = CSpriteManager::Get();
    // The other's kit objects are shared only when the cache still counts that key and takes a
    // reference for this sprite; otherwise this sprite keeps none of them.
    if (!other.fontKey_.empty() && manager.Fonts().AddRef(other.fontKey_) > 0) {
        fontKey_ = other.fontKey_;
        font_ = other.font_;
    }
    if (!other.glyphKey_.empty() && manager.GlyphSprites().AddRef(other.glyphKey_) > 0) {
        glyphKey_ = other.glyphKey_;
        glyphSprite_ = other.glyphSprite_;
    }
    message = other.message;
    draw_len = other.draw_len;
    draw = other.draw;
    dst = other.dst;
    dst_z = other.dst_z;
    color = other.color;
    return *this;
}

std::size_t ScriptFontSprite::Init(const ScriptFont& font, const ScriptFontMessage& glyphs) {
    ReleaseResources();
    return Build(font, glyphs);
}

std::size_t ScriptFontSprite::Build(const ScriptFont& font, const ScriptFontMessage& glyphs) {
    CSpriteManager& manager = CSpriteManager::Get();
    fontKey_ = font.MakeCacheKey();
    glyphKey_ = glyphs.MakeCacheKey(fontKey_);
    font_ = manager.Fonts().Acquire(fontKey_,
                                    [&] { return CFont::Create(font.name, font.size, font.is_italic, font.is_bold); });
    // The sheets are what a large font over many characters makes by the gigabyte; they are
    // weighed against what the scene may still take before any is made.
    std::size_t refused = 0;
    glyphSprite_ = manager.GlyphSprites().Acquire(glyphKey_, [&] {
        // The capacity counts glyphs and the kit wants vertices, six per quad: the default 1024
        // gives 6144.
        return CFontSprite2D::Create(glyphs.message, glyphs.is_alpha ? 1 : 0, glyphs.glyphCapacity * kVerticesPerGlyph,
                                     font_, glyphs.is_zsort ? 1 : 0, glyphs.is_antialias ? 1 : 0, RunHeap::Room(),
                                     &refused);
    });
    // A refusal is not kept: the same text may be built once the scene has let go of something.
    if (refused > 0) ReleaseResources();
    manager.ArmShutdownHook();
    return refused;
}

void ScriptFontSprite::ReleaseResources() {
    CSpriteManager& manager = CSpriteManager::Get();
    // Only the last holder of a key frees the kit object; DropResources then clears the keys, so a
    // second call finds nothing to release.
    if (!fontKey_.empty() && manager.Fonts().Release(fontKey_) == 0) CFont::Release(font_);
    if (!glyphKey_.empty() && manager.GlyphSprites().Release(glyphKey_) == 0) CFontSprite2D::Release(glyphSprite_);
    DropResources();
}

void ScriptFontSprite::DropResources() {
    font_ = nullptr;
    glyphSprite_ = nullptr;
    fontKey_.clear();
    glyphKey_.clear();
}

std::string_view ScriptFontSprite::DrawnText() const {
    // A negative draw_len, or one reaching the message's length, draws the whole message; only a
    // shorter one is cut.
    if (draw_len < 0 || static_cast<std::size_t>(draw_len) >= message.size()) return message;
    return CutSjis(message, static_cast<std::size_t>(draw_len));
}

}  // namespace adv
