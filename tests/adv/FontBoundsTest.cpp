// Run-time fonts a script asks for make no more than the scene may still hold: the glyph sheets
// of a font sprite are weighed before any is made, and sheets that would take the scene past
// its bound raise a script exception instead, which leaves nothing behind; a message however
// long is drawn in little memory.

#include "AddressSpaceCap.h"
#include "AdvTestSupport.h"

#include "kit/render/FrameBuffer.h"
#include "source/adv/memory/RunHeap.h"
#include "source/adv/ScriptFont.h"
#include "source/adv/memory/ScriptMemory.h"
#include "source/adv/SpriteManager.h"


#include <cstdio>
#include <string>
#include <vector>

namespace {

using advtest::AddressSpaceCap;
using advtest::AdvTest;
using advtest::Notes;

using Strings = std::vector<std::string>;

constexpr std::size_t kBound = std::size_t{64} << 20;

// `count` distinct two-byte characters from the kanji rows on (some of the first have no glyph).
const std::string kCharacters = R"(
string Characters(uint count) {
    string s;
    s.resize(count * 2);
    uint n = 0;
    for (uint lead = 0x88; lead <= 0x9F && n < count; ++lead)
        for (uint trail = 0x40; trail <= 0xFC && n < count; ++trail) {
            if (trail == 0x7F) continue;
            s[2 * n] = uint8(lead);
            s[2 * n + 1] = uint8(trail);
            ++n;
        }
    return s;
}
)";

// Pixels not black.
template <class Pixels>
int Lit(const Pixels& pixels) {
    int lit = 0;
    for (std::uint32_t pixel : pixels) lit += (pixel & 0xFFFFFFu) != 0;
    return lit;
}

class FontBoundsTest : public AdvTest {
protected:
    void SetUp() override {
        AdvTest::SetUp();
        adv::CScriptLoader::RunawayLimitSeconds = 60.0;
        adv::RunHeap::Bound = kBound;
        StartKit();
    }
    // Plays the scene to its end; then a scene that takes three quarters of the bound at once
    // runs: the first left nothing behind. The most the scene held at once.
    std::size_t ExpectEnds(const char* name, const std::string& script, const Strings& notes, const char* trace) {
        const std::size_t idle = adv::ScriptMemory::InUse();
        Notes().clear();
        std::size_t peak = 0;
        {
            const AddressSpaceCap cap(2 * kBound + (std::size_t{256} << 20));
            auto host = LoadHost(kCharacters + script + "\nvoid exit() { note('exit'); }\n");
            EXPECT_EQ(FramesUntilOver(*host), 1) << name;
            peak = host->PeakHeld();
        }
        EXPECT_EQ(Notes(), notes) << name << "\n" << Traces();
        EXPECT_NE(Traces().find(trace), std::string::npos) << name << "\n" << Traces();
        EXPECT_EQ(adv::ScriptMemory::InUse(), idle) << name;
        EXPECT_TRUE(adv::CSpriteManager::Get().GlyphSprites().Empty()) << name;
        EXPECT_TRUE(adv::CSpriteManager::Get().Fonts().Empty()) << name;
        Notes().clear();
        auto next = LoadHost("void main() { string s; s.resize(48 << 20); note('next'); }\n");
        EXPECT_EQ(FramesUntilOver(*next), 1) << name;
        EXPECT_EQ(Notes(), Strings{"next"}) << name << "\n" << Traces();
        return peak;
    }
    // The frame as the scene draws it after its first frame.
    std::vector<std::uint32_t> FirstFrame(const std::string& script) {
        auto host = LoadHost(kCharacters + script);
        EXPECT_FALSE(DrawnFrame(*host)) << Traces();
        return {kit::Frame().color.begin(), kit::Frame().color.end()};
    }
};

// Sheets the size of the bound many times over, sheets that would fit the bound but not what
// the scene already holds, and sheets each of which would fit but not all of them.
TEST_F(FontBoundsTest, GlyphSheetsPastTheScenesRoomRaiseAnExceptionInsteadOfBeingMade) {
    // About 4,000 glyphs of 253 pixels fill a dozen 4096 x 4096 sheets and more, some 800 MiB.
    ExpectEnds("a font of size 253 over 4,000 characters",
               "void main() { font face; face.size = 253; font_message glyphs; glyphs.SetMessage(Characters(4000));\n"
               "font_sprite line; line.Init(face, glyphs); note('built'); }",
               {"exit"}, " MiB at size 253) would take the scene past its memory");
    // 2,000 glyphs of 16 pixels take one 2048 x 2048 sheet of 16 MiB.
    ExpectEnds("a 16 MiB sheet while the scene holds 52 MiB",
               "void main() { string held; held.resize(52 << 20); font face; font_message glyphs;\n"
               "glyphs.SetMessage(Characters(2000)); font_sprite line; line.Init(face, glyphs); note('built'); }",
               {"exit"}, "main: The font sprite's glyph sheets (16 MiB at size 16) would take the scene past its memory");
    // 4,000 glyphs of 100 pixels take three 4096 x 4096 sheets of 64 MiB, each of which alone
    // would fit: all three are weighed, and none is made (made and drawn, they take seconds).
    constexpr std::size_t kSheet = std::size_t{64} << 20;
    adv::RunHeap::Bound = 3 * kSheet / 2;
    EXPECT_LT(ExpectEnds("three sheets of 64 MiB while the scene may hold 96 MiB",
                         "void main() { font face; face.size = 100; font_message glyphs;\n"
                         "glyphs.SetMessage(Characters(4000)); font_sprite line; line.Init(face, glyphs); note('built'); }",
                         {"exit"}, "main: The font sprite's glyph sheets (192 MiB at size 100) would take"),
              kSheet);
}

// The exception is caught like any other; the sprite is left without glyphs, the refusal is not
// kept, and the same description is built once the scene has let go of what it held.
TEST_F(FontBoundsTest, ARefusedFontSpriteIsBuiltOnceTheSceneHasRoom) {
    Notes().clear();
    auto host = LoadHost(kCharacters + R"(
        void main() {
            font face;
            font_message glyphs;
            glyphs.SetMessage(Characters(2000));
            font_sprite line;
            {
                string held;
                held.resize(52 << 20);
                try { line.Init(face, glyphs); } catch { note('refused'); }
            }
            line.Init(face, glyphs);
            note('built');
            suspend();
        })");
    EXPECT_FALSE(Frame(*host));
    EXPECT_EQ(Notes(), (Strings{"refused", "built"})) << Traces();
    const auto& glyphs = adv::CSpriteManager::Get().GlyphSprites();
    EXPECT_EQ(glyphs.Size(), 1u);
    EXPECT_EQ(adv::CSpriteManager::Get().Fonts().Size(), 1u);
    const auto live = adv::CSpriteManager::Get().LiveFontSprites();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NE(live.front()->GlyphSprite(), nullptr);
}

// A refusal leaves nothing in the caches: once the scene has room, a second sprite of the same
// description builds its sheets and draws its text.
TEST_F(FontBoundsTest, ASecondSpriteOfARefusedDescriptionDrawsItsText) {
    Notes().clear();
    auto host = LoadHost(kCharacters + R"(
        font_sprite refused;
        font_sprite second;
        void main() {
            font face;
            font_message glyphs;
            glyphs.SetMessage(Characters(2000) + 'Hello');
            {
                string held;
                held.resize(52 << 20);
                try { refused.Init(face, glyphs); } catch { note('refused'); }
            }
            second.Init(face, glyphs);
            second.SetMessage('Hello');
            second.dst = rect(100, 100, 0, 0);
            second.color = 0xFFFFFFFF;
            second.RequestDraw();
            suspend();
        })");
    EXPECT_FALSE(DrawnFrame(*host)) << Traces();
    EXPECT_EQ(Notes(), Strings{"refused"}) << Traces();
    EXPECT_GT(Lit(kit::Frame().color), 50);
}

// An ordinary font sprite draws the same pixels after another's sheets were refused.
TEST_F(FontBoundsTest, AnOrdinaryFontSpriteDrawsAsBeforeBesideARefusedOne) {
    const std::string ordinary = R"(
        font_sprite line;
        void Show() {
            font face;
            font_message glyphs;
            glyphs.SetMessage('Hello, Nelet');
            line.Init(face, glyphs);
            line.SetMessage('Hello, Nelet');
            line.dst = rect(100, 100, 0, 0);
            line.color = 0xFFFFFFFF;
            line.RequestDraw();
        }
    )";
    const std::vector<std::uint32_t> alone = FirstFrame(ordinary + "void main() { Show(); suspend(); }");
    EXPECT_GT(Lit(alone), 50);
    const std::vector<std::uint32_t> beside = FirstFrame(ordinary + R"(
        void main() {
            font big;
            big.size = 253;
            font_message many;
            many.SetMessage(Characters(4000));
            font_sprite refused;
            try { refused.Init(big, many); } catch { note('refused'); }
            refused.RequestDraw();
            Show();
            suspend();
        })");
    EXPECT_EQ(Notes(), Strings{"refused"}) << Traces();
    EXPECT_TRUE(alone == beside);
}

// A message of a million characters is drawn a few thousand glyphs at a time: queued whole,
// its glyphs alone would take some 64 MiB every frame, outside any scene's account.
TEST_F(FontBoundsTest, AMessageAsLongAsTheSceneCouldHoldIsDrawnInLittleMemory) {
    Notes().clear();
    auto host = LoadHost(R"(
        font_sprite line;
        void main() {
            font face;
            font_message glyphs;
            glyphs.SetMessage('A');
            line.Init(face, glyphs);
            string text;
            text.resize(1000000);
            for (uint i = 0; i < text.length(); ++i) text[i] = 0x41;
            line.SetMessage(text);
            line.color = 0xFFFFFFFF;
            line.RequestDraw();
            while (true) suspend();
        })");
    EXPECT_FALSE(Frame(*host)) << Traces();
    const AddressSpaceCap cap(std::size_t{32} << 20);
    EXPECT_FALSE(DrawnFrame(*host)) << Traces();
    EXPECT_GT(Lit(kit::Frame().color), 100);
}

}  // namespace
