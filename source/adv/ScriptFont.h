#pragma once
// The script types `font` (a face, size, bold and italic), `font_message` (the characters a
// glyph sprite is prepared for, with its rendering switches) and `font_sprite` (a text on the
// screen, drawn with a glyph sprite). Font sprites with equal descriptions share the kit font
// and the glyph sprite through the sprite manager's caches.

#include "source/adv/ScriptRect.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CFont;
class CFontSprite2D;

namespace AngelScript {
class asIScriptEngine;
}  // namespace AngelScript

namespace adv {

// Reference counting shared by the three font types.
class CountedScriptObject {
public:
    void AddRef() { ++refs_; }
    int RefCount() const { return refs_; }

protected:
    // The new count; the caller frees the object at 0.
    int Drop() { return --refs_; }

private:
    int refs_ = 1;
};

class ScriptFont : public CountedScriptObject {
public:
    // "ＭＳ ゴシック" in Shift-JIS.
    static const char kDefaultName[];

    ScriptFont() = default;
    // A copy is a new script object: it starts its own count rather than copying the other's.
    ScriptFont(const ScriptFont& other) : CountedScriptObject() { Assign(other); }  // NOLINT(bugprone-copy-constructor-init)
    ScriptFont& operator=(const ScriptFont&) = delete;

    ScriptFont& Assign(const ScriptFont& other);
    void Release();
    // The font-cache key: the name's length leads, so no two fonts share a key.
    std::string MakeCacheKey() const;

    std::string name = kDefaultName;
    int size = 16;
    bool is_bold = false;
    bool is_italic = false;

private:
    ~ScriptFont() = default;
};

class ScriptFontMessage : public CountedScriptObject {
public:
    ScriptFontMessage() = default;
    ScriptFontMessage(const ScriptFontMessage& other) : CountedScriptObject() {  // NOLINT(bugprone-copy-constructor-init): a fresh count, as above
        Assign(other);
    }
    ScriptFontMessage& operator=(const ScriptFontMessage&) = delete;

    ScriptFontMessage& Assign(const ScriptFontMessage& other);
    void Release();
    // The glyph-sprite key: the switches, the capacity, the text itself and the font, since
    // the glyph sprite is drawn from that text in that font.
    std::string MakeCacheKey(const std::string& fontKey) const;

    std::string message;
    int glyphCapacity = 1024;
    bool is_alpha = true;
    bool is_zsort = true;
    bool is_antialias = true;

private:
    ~ScriptFontMessage() = default;
};

class ScriptFontSprite : public CountedScriptObject {
public:
    ScriptFontSprite();
    ScriptFontSprite(const ScriptFontSprite& other);
    ScriptFontSprite& operator=(const ScriptFontSprite&) = delete;

    ScriptFontSprite& Assign(const ScriptFontSprite& other);
    void Release();
    // Gives up its font and glyph sprite, then takes those of the descriptions. 0, or (the
    // sprite then left with neither) the bytes of new glyph sheets it did not make, since they
    // would have taken the scene past its bound.
    std::size_t Init(const ScriptFont& font, const ScriptFontMessage& glyphs);
    void ReleaseResources();
    // Forgets kit objects that the manager has already released (kit shutdown).
    void DropResources();
    // The bytes drawn: the message, or its first draw_len bytes without a split character.
    std::string_view DrawnText() const;

    void RequestDraw() { draw = true; }
    void CancelDraw() { draw = false; }

    CFont* Font() const { return font_; }
    CFontSprite2D* GlyphSprite() const { return glyphSprite_; }
    const std::string& FontKey() const { return fontKey_; }
    const std::string& GlyphKey() const { return glyphKey_; }

    std::string message;
    int draw_len = -1;
    bool draw = false;
    ScriptRect dst;
    float dst_z = 0.0f;
    std::uint32_t color = 0;

private:
    ~ScriptFontSprite();

    std::size_t Build(const ScriptFont& font, const ScriptFontMessage& glyphs);

    CFont* font_ = nullptr;
    CFontSprite2D* glyphSprite_ = nullptr;
    std::string fontKey_;
    std::string glyphKey_;
};

// Registers `font`, `font_message` and `font_sprite`.
void RegisterFontTypes(AngelScript::asIScriptEngine* engine);

}  // namespace adv
