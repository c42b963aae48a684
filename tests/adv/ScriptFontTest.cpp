// Script fonts, font messages and font sprites: shared kit fonts and glyph sprites, their
// release, re-initialisation, keys, and how much of a message is drawn.

#include "AdvTestSupport.h"

#include "kit/Kit.h"
#include "kit/render/FrameBuffer.h"
#include "source/adv/ScriptFont.h"
#include "source/adv/SpriteManager.h"

namespace {

using adv::CSpriteManager;
using adv::ScriptFont;
using adv::ScriptFontMessage;
using adv::ScriptFontSprite;
using advtest::AdvTest;

// Holds one font description and one glyph message description on the heap, with the message text
// and the font size set. The destructor releases both through Release, so a test can initialise
// sprites from them and leave their cleanup to scope.
struct Descriptions {
    ScriptFont* font = new ScriptFont();
    ScriptFontMessage* glyphs = new ScriptFontMessage();
    explicit Descriptions(const std::string& text, int size = 16) {
        glyphs->message = text;
        font->size = size;
    }
    ~Descriptions() {
        font->Release();
        glyphs->Release();
    }
};

// Looks the sprite's font key up in the sprite manager's font table and returns that entry's
// reference count. A key with no entry, such as one whose last reference is gone, reads as zero.
int FontRefs(const ScriptFontSprite& sprite) {
    const auto* entry = CSpriteManager::Get().Fonts().Find(sprite.FontKey());
    return entry ? entry->refs : 0;
}

// Does the same as FontRefs, but for the glyph sprite table and the sprite's glyph key.
int GlyphRefs(const ScriptFontSprite& sprite) {
    const auto* entry = CSpriteManager::Get().GlyphSprites().Find(sprite.GlyphKey());
    return entry ? entry->refs : 0;
}

// Two sprites initialised from one description must share one kit font and one glyph sprite, each
// holding a reference. The font and glyph counts are therefore two.
TEST_F(AdvTest, FontSpritesOfEqualDescriptionsShareTheKitFontAndGlyphs) {
    Descriptions text("Hello");
    ScriptFontSprite* one = new ScriptFontSprite();
    ScriptFontSprite* two = new ScriptFontSprite();
    one->Init(*text.font, *text.glyphs);
    two->Init(*text.font, *text.glyphs);
    ASSERT_NE(one->GlyphSprite(), nullptr);
    EXPECT_EQ(one->Font(), two->Font());
    EXPECT_EQ(one->GlyphSprite(), two->GlyphSprite());
    EXPECT_EQ(FontRefs(*one), 2);
    EXPECT_EQ(GlyphRefs(*one), 2);

    // A copy-constructed sprite shares the glyph sprite of the sprite it copies and adds a third
    // reference.
    ScriptFontSprite* copy = new ScriptFontSprite(*two);
    EXPECT_EQ(copy->GlyphSprite(), one->GlyphSprite());
    EXPECT_EQ(GlyphRefs(*one), 3);
    // The keys are copied before any release because the lookups after the last release need them,
    // and by then no sprite is left to ask.
    const std::string fontKey = one->FontKey();
    const std::string glyphKey = one->GlyphKey();
    one->Release();
    copy->Release();
    // After `one` and the copy are released, only `two`'s reference remains.
    EXPECT_EQ(GlyphRefs(*two), 1);
    two->Release();
    // Releasing the last reference removes both table entries, and no font sprite stays registered
    // as live.
    EXPECT_EQ(CSpriteManager::Get().Fonts().Find(fontKey), nullptr);
    EXPECT_EQ(CSpriteManager::Get().GlyphSprites().Find(glyphKey), nullptr);
    EXPECT_TRUE(CSpriteManager::Get().LiveFontSprites().empty());
}

// Re-initialising a sprite with a size 24 description must drop the size 16 font and glyphs, whose
// only reference was this sprite's.
TEST_F(AdvTest, ReinitialisingAFontSpriteLetsItsOldResourcesGo) {
    Descriptions small("Hello", 16);
    Descriptions large("Hello", 24);
    ScriptFontSprite* sprite = new ScriptFontSprite();
    sprite->Init(*small.font, *small.glyphs);
    const std::string oldFont = sprite->FontKey();
    const std::string oldGlyphs = sprite->GlyphKey();
    sprite->Init(*large.font, *large.glyphs);
    EXPECT_EQ(CSpriteManager::Get().Fonts().Find(oldFont), nullptr);
    EXPECT_EQ(CSpriteManager::Get().GlyphSprites().Find(oldGlyphs), nullptr);
    EXPECT_EQ(FontRefs(*sprite), 1);
    // The same description again: the count stays one.
    sprite->Init(*large.font, *large.glyphs);
    // Initialising again with the same description keeps a single reference rather than adding a
    // second.
    EXPECT_EQ(FontRefs(*sprite), 1);
    EXPECT_EQ(GlyphRefs(*sprite), 1);
    sprite->Release();
    // Releasing the sole reference leaves both tables empty.
    EXPECT_TRUE(CSpriteManager::Get().Fonts().Empty());
    EXPECT_TRUE(CSpriteManager::Get().GlyphSprites().Empty());
}

// Texts of equal byte sums and lengths, and one text in two fonts, need their own glyphs.
TEST_F(AdvTest, GlyphSetsAreKeyedByTheirTextAndFont) {
    // "ab" and "ba" have the same length and byte sum, so a key built from those alone would
    // collide. "ab" at size 30 differs from "ab" only by its font.
    Descriptions ab("ab");
    Descriptions ba("ba");
    Descriptions bigAb("ab", 30);
    ScriptFontSprite* sprites[] = {new ScriptFontSprite(), new ScriptFontSprite(), new ScriptFontSprite()};
    sprites[0]->Init(*ab.font, *ab.glyphs);
    sprites[1]->Init(*ba.font, *ba.glyphs);
    sprites[2]->Init(*bigAb.font, *bigAb.glyphs);
    EXPECT_NE(sprites[0]->GlyphSprite(), sprites[1]->GlyphSprite());
    EXPECT_NE(sprites[0]->GlyphSprite(), sprites[2]->GlyphSprite());
    // These two differ only in text, so they share one font entry.
    EXPECT_EQ(sprites[0]->Font(), sprites[1]->Font());
    for (ScriptFontSprite* sprite : sprites) sprite->Release();

    // Names ending in digits against sizes.
    ScriptFont* a1 = new ScriptFont();
    // With name "A1" at size 6 and name "A" at size 16, a key that simply joined name and size
    // would read "A16" for both.
    ScriptFont* a = new ScriptFont();
    a1->name = "A1";
    a1->size = 6;
    a->name = "A";
    a->size = 16;
    EXPECT_NE(a1->MakeCacheKey(), a->MakeCacheKey());
    a1->Release();
    a->Release();
}

// draw_len counts bytes, and a cut that falls inside a two-byte character drops that whole
// character. For example, 2 ends after the lead byte of the second character, so only "A" is
// drawn. A negative value, or one past the message length such as 99, draws everything.
TEST_F(AdvTest, DrawLenCutsWholeCharactersOnly) {
    ScriptFontSprite* sprite = new ScriptFontSprite();
    // "Aあ" then "B": あ is two bytes.
    sprite->message = "A\x82\xa0" "B";
    struct Case {
        int drawLen;
        std::string drawn;
    } const cases[] = {
        {-1, "A\x82\xa0" "B"}, {0, ""}, {1, "A"}, {2, "A"}, {3, "A\x82\xa0"}, {4, "A\x82\xa0" "B"}, {99, "A\x82\xa0" "B"},
    };
    for (const Case& c : cases) {
        sprite->draw_len = c.drawLen;
        EXPECT_EQ(std::string(sprite->DrawnText()), c.drawn) << c.drawLen;
    }
    sprite->Release();
}

// Checks the defaults a script sees: a fresh font's name, size 16 and is_bold false, a
// font_message's is_alpha true, and a font_sprite's draw_len -1 and color 0. It also checks that
// assignment and copy construction carry the text and the name across.
TEST_F(AdvTest, ScriptsSetAndGetTheTextsOfTheFontTypes) {
    StartKit();
    auto host = LoadHost(R"(
        void main() {
            font face;
            string name;
            face.GetFontName(name);
            note(name);
            face.SetFontName("Sans");
            face.GetFontName(name);
            note(name + " " + face.size + " " + face.is_bold);
            font_message glyphs;
            glyphs.SetMessage("Hello");
            string text;
            glyphs.GetMessage(text);
            note(text + " " + glyphs.is_alpha);
            font_sprite line;
            line.SetMessage("Bye");
            line.GetMessage(text);
            note(text + " " + line.draw_len + " " + line.color);
            font_sprite other;
            other = line;
            other.GetMessage(text);
            note(text);
            font copy(face);
            copy.GetFontName(name);
            note(name);
        })");
    // The whole script runs to its end in one frame.
    EXPECT_EQ(FramesUntilOver(*host), 1);
    // The first note is the name a new font starts with, compared byte for byte.
    EXPECT_EQ(advtest::Notes(), (std::vector<std::string>{"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e",
                                                          "Sans 16 false", "Hello true", "Bye -1 0", "Bye", "Sans"}));
}

// A font sprite that was never initialised draws nothing and leaves the others alone.
TEST_F(AdvTest, AFontSpriteWithoutGlyphsDrawsNothing) {
    StartKit();
    Descriptions text("Hi");
    // `bare` is never initialised and so has no glyph sprite. Its draw request has to be passed
    // over without stopping the initialised sprite from drawing.
    ScriptFontSprite* bare = new ScriptFontSprite();
    bare->message = "Hi";
    bare->color = 0xFFFFFFFF;
    bare->RequestDraw();
    ScriptFontSprite* shown = new ScriptFontSprite();
    shown->Init(*text.font, *text.glyphs);
    shown->message = "Hi";
    shown->color = 0xFFFFFFFF;
    shown->dst = {100, 100, 0, 0};
    shown->RequestDraw();
    // Clearing to opaque black leaves the low 24 bits of every pixel at zero, so only pixels the
    // sprite draws count as lit.
    Kit3D::Clear(Kit3D::kClearTarget, 0xFF000000u);
    CSpriteManager::Get().RenderFrame();
    int lit = 0;
    // Counts pixels whose low 24 bits are non-zero, leaving out the top byte. More than ten lit
    // pixels shows that `shown` drew despite `bare`.
    for (std::uint32_t pixel : kit::Frame().color) lit += (pixel & 0xFFFFFFu) != 0;
    EXPECT_GT(lit, 10);
    bare->Release();
    shown->Release();
}

}  // namespace
