// Golden frames of text: glyph fonts read from LFD files (sheets as TGA pictures or as LAG
// entries) and fonts built at run time from a system face, with Japanese characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "Golden.h"
#include "RenderFixtures.h"
#include "kit/render/DrawLog.h"
#include "kit/render/Font.h"
#include "kit/render/FontSprite2D.h"
#include "formats/TextConv.h"
#include "tests/formats/DataTestSupport.h"
#include "tools/image/LagWriter.h"
#include "tools/image/LfdWriter.h"
#include "tools/image/TgaWriter.h"

namespace {

// The face name is kept as Shift-JIS bytes, the form in which these tests pass every Japanese
// text, so it can go straight to BuildLfdFontFromFace and CFont::Create; it is built once, before
// any test runs.
const std::string kGothic = Utf8ToSjis("ＭＳ ゴシック");

// Each test runs inside a temporary folder from InTempFolder and starts from a frame cleared to
// one fixed background colour, so the golden pictures compare against the same base.
class TextGolden : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        // The base SetUp runs first, so the folder exists before the frame is cleared.
        kit::test::ResetFrame(0xFF203040u);
    }
    // Every line is queued between one Begin and one End, all at depth 32767, and only Render
    // draws the queue. Since Begin empties whatever was queued before, text queued ahead of this
    // call is dropped.
    void Draw(CFontSprite2D* glyphs, const std::vector<std::tuple<std::string, int, int, std::uint32_t>>& lines) {
        CFontSprite2D::Begin(glyphs, 0);
        for (const auto& [text, x, y, colour] : lines) CFontSprite2D::DrawText(glyphs, text, x, y, 32767.0f, colour);
        CFontSprite2D::End(glyphs);
        CFontSprite2D::Render(glyphs);
    }
};

// Writes "font.lfd" drawn from the system gothic face at 16 pixels, its sheets both as
// "<name>.tga" files and as entries of "fonts.lag".
void WriteLfdFont(const std::string& characters) {
    std::string error;
    // Cells are made only for the characters given, so any other character drawn with this font
    // has no glyph.
    const auto font = BuildLfdFontFromFace(kGothic, 16, false, characters, "font", &error);
    // A failed ASSERT leaves only this helper, and the test then goes on without the files. Its
    // later CreateFromFile checks fail in that case.
    ASSERT_TRUE(font.has_value()) << error;
    const auto lfd = EncodeLfd(*font, &error);
    ASSERT_TRUE(lfd.has_value()) << error;
    WriteFile("font.lfd", *lfd);
    std::vector<LagEntry> entries;
    // Each sheet is written twice under the same sheet name: once as a loose TGA picture and once
    // as an entry of fonts.lag. This lets CreateFromFile take its sheets from either source.
    for (std::size_t i = 0; i < font->sheets.size(); ++i) {
        WriteFile(font->sheetNames[i] + ".tga", EncodeTga(font->sheets[i]));
        entries.push_back(LagEntryFromPicture(font->sheetNames[i], font->sheets[i], 5));
    }
    const auto lag = BuildLag(entries, &error);
    ASSERT_TRUE(lag.has_value()) << error;
    WriteFile("fonts.lag", *lag);
}

// The font gets these characters plus "!?". The second drawn line's "!?" therefore has glyphs, and
// the third line mixes known katakana with characters that are not in the font.
const std::string kLfdText = Utf8ToSjis("Sorvin and Nelet 0123456789 ステージ");

TEST_F(TextGolden, LfdFontFromPictureFilesAndFromLag) {
    WriteLfdFont(kLfdText + "!?");
    // Both sources must give the same picture, because both compare with the single golden
    // "text_lfd". The frame is cleared each round so the second comparison does not see the first
    // drawing.
    for (const char* source : {".tga", "fonts.lag"}) {
        kit::test::ResetFrame(0xFF203040u);
        CFontSprite2D* glyphs = CFontSprite2D::CreateFromFile("font.lfd", source, 1, 1024, 0, 14);
        ASSERT_NE(glyphs, nullptr) << source;
        // The second line tests the tab and newline handling of the layout. The third line uses a
        // colour with a lower alpha byte, so it is drawn over the background with transparency.
        Draw(glyphs, {{kLfdText, 20, 20, 0xFFFFFFFFu},
                      {"Sorvin\tand\nNelet!?", 20, 60, 0xFFFFD040u},
                      {Utf8ToSjis("ステージ 無い字 ?"), 20, 120, 0x80FFFFFFu}});
        CFontSprite2D::Release(glyphs);
        // CompareFrameWithGolden gives an empty string on a match and a message otherwise, so the
        // message is shown when the check fails.
        EXPECT_EQ(kit::test::CompareFrameWithGolden("text_lfd"), "") << source;
    }
    // No "bigfont.lfd" was written, so loading it must fail with a null handle rather than a
    // partial font.
    EXPECT_EQ(CFontSprite2D::CreateFromFile("bigfont.lfd", ".tga", 1, 1024, 0, 14), nullptr);
}

// All five styles draw into one frame at different heights, and that frame is compared once at the
// end, so one golden covers every style.
TEST_F(TextGolden, RunTimeFontsWithJapaneseText) {
    struct Style {
        int size;
        bool italic, bold;
        int antialias;
        int y;
        std::uint32_t colour;
    } styles[] = {
        {12, false, true, 0, 20, 0xFFFFFFFFu},
        {16, false, false, 1, 60, 0xFFFFFFFFu},
        {24, false, false, 1, 110, 0xFF80FF80u},
        {24, true, false, 1, 170, 0xFFFFFFFFu},
        {24, false, true, 1, 230, 0xC0FFC080u},
    };
    const std::string text = Utf8ToSjis("ネレット、ステージ１へ！ Stage 1");
    for (const Style& s : styles) {
        CFont* font = CFont::Create(kGothic, s.size, s.italic, s.bold);
        ASSERT_NE(font, nullptr);
        // The glyphs are built from this text. Both drawn strings use only its characters, plus a
        // newline in the second.
        CFontSprite2D* glyphs = CFontSprite2D::Create(text, 1, 1024, font, 0, s.antialias);
        CFont::Release(font);  // the glyph sprite holds its own reference
        ASSERT_NE(glyphs, nullptr);
        Draw(glyphs, {{text, 20, s.y, s.colour}, {Utf8ToSjis("ネレット\nステージ"), 440, s.y, s.colour}});
        CFontSprite2D::Release(glyphs);
    }
    EXPECT_EQ(kit::test::CompareFrameWithGolden("text_runtime"), "");
}

// The draw log holds each rendered text with its font, place and colour; a text queued and
// emptied by Begin before a render is not in it.
TEST_F(TextGolden, TheDrawLogHoldsTheRenderedTexts) {
    // The LFD font covers only "Nelet", and the run-time font covers only "Sorvin", the text it
    // was built from.
    WriteLfdFont("Nelet");
    CFontSprite2D* lfd = CFontSprite2D::CreateFromFile("font.lfd", ".tga", 1, 1024, 0, 14);
    CFont* face = CFont::Create(kGothic, 12, false, true);
    CFontSprite2D* built = CFontSprite2D::Create("Sorvin", 1, 1024, face, 0, 0);
    CFont::Release(face);
    ASSERT_NE(lfd, nullptr);
    ASSERT_NE(built, nullptr);
    // Logging is switched on only after both fonts are made, so nothing logged can come from their
    // creation.
    kit::EnableDrawLog(true);
    CFontSprite2D::Begin(lfd, 0);
    // "gone" is queued here, but Draw calls Begin again first, which empties the queue before
    // anything renders.
    CFontSprite2D::DrawText(lfd, "gone", 1, 2, 32767.0f, 0xFFFFFFFFu);
    Draw(lfd, {{"Nelet", 20, 30, 0xFF000000u}});
    Draw(built, {{"Sorvin", 40, 50, 0x80FFFFFFu}, {"Sorv", 41, 52, 0xFFFFFFFFu}});
    // Entries come in render order. The LFD font is named by its file and the run-time font by its
    // pixel size.
    const std::vector<kit::LoggedText> expected = {{"font.lfd", 20, 30, 0xFF000000u, "Nelet"},
                                                   {"12px", 40, 50, 0x80FFFFFFu, "Sorvin"},
                                                   {"12px", 41, 52, 0xFFFFFFFFu, "Sorv"}};
    const auto& log = kit::TextLog();
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].font, expected[i].font) << i;
        EXPECT_EQ(log[i].x, expected[i].x) << i;
        EXPECT_EQ(log[i].y, expected[i].y) << i;
        EXPECT_EQ(log[i].colour, expected[i].colour) << i;
        EXPECT_EQ(log[i].text, expected[i].text) << i;
    }
    // Clearing empties the log. With logging off, a real render adds nothing.
    kit::ClearDrawLog();
    EXPECT_TRUE(kit::TextLog().empty());
    kit::EnableDrawLog(false);
    Draw(lfd, {{"Nelet", 20, 30, 0xFF000000u}});
    EXPECT_TRUE(kit::TextLog().empty());
    CFontSprite2D::Release(lfd);
    CFontSprite2D::Release(built);
}

// A text drawn at once, in batches of glyphs, draws and logs what the queue would: here ten
// thousand glyphs, two by two on a place of their own line, half-transparent, sorted by depth.
TEST_F(TextGolden, ATextDrawnAtOnceDrawsWhatTheQueueWould) {
    CFont* face = CFont::Create(kGothic, 12, false, false);
    ASSERT_NE(face, nullptr);
    // The glyph set holds only "N" and "e", in sheets limited to 16.
    CFontSprite2D* glyphs = CFontSprite2D::Create("Ne", 1, 16, face, 1, 1);
    CFont::Release(face);
    ASSERT_NE(glyphs, nullptr);
    std::string text;
    for (int line = 0; line < 10; ++line) {
        // The text is 10 lines of 500 "Ne" pairs, which is 10000 glyphs. The backspace brings each
        // pair back to the same place on its line.
        for (int i = 0; i < 500; ++i) text += "Ne\b";  // the pen ends where it began
        text += "\n";
    }
    kit::EnableDrawLog(true);
    kit::ClearDrawLog();
    Draw(glyphs, {{text, 20, 30, 0x20FFFFFFu}});
    // This keeps the picture drawn through the queue, so the frame can be cleared and the same
    // text drawn again through RenderText.
    const std::vector<std::uint32_t> queued(kit::Frame().color.begin(), kit::Frame().color.end());
    kit::test::ResetFrame(0xFF203040u);
    CFontSprite2D::RenderText(glyphs, text, 20, 30, 32767.0f, 0x20FFFFFFu);
    EXPECT_TRUE(std::equal(queued.begin(), queued.end(), kit::Frame().color.begin()));
    // Checks that the frame is not just the background, so the equality above cannot pass with
    // nothing drawn.
    EXPECT_NE(queued, std::vector<std::uint32_t>(queued.size(), 0xFF203040u));
    const auto& log = kit::TextLog();
    // Each path logs the text once, and both entries must match in font, place, colour and text.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(std::tie(log[1].font, log[1].x, log[1].y, log[1].colour, log[1].text),
              std::tie(log[0].font, log[0].x, log[0].y, log[0].colour, log[0].text));
    // RenderText draws without leaving glyphs in the queue.
    EXPECT_EQ(glyphs->QueuedQuads(), 0);
    kit::ClearDrawLog();
    kit::EnableDrawLog(false);
    CFontSprite2D::Release(glyphs);
}

// The sheets of a run-time font are weighed against the room given before any is made.
TEST(FontSprite2D, SheetsPastTheRoomGivenAreNotMade) {
    CFont* face = CFont::Create(kGothic, 12, false, false);
    ASSERT_NE(face, nullptr);
    // kSheet is 64 × 64 × 4 = 16384 bytes. With exactly that room one sheet is made. With one byte
    // less, creation fails and reports the full 16384 bytes it would have needed as refused.
    constexpr std::size_t kSheet = 64 * 64 * 4;  // six 14-pixel cells fit one 64 x 64 sheet
    for (const auto& [room, built] : {std::pair{kSheet, true}, std::pair{kSheet - 1, false}}) {
        std::size_t refused = 0;
        CFontSprite2D* glyphs = CFontSprite2D::Create("Sorvin", 1, 16, face, 0, 0, room, &refused);
        EXPECT_EQ(glyphs != nullptr, built) << room;
        EXPECT_EQ(refused, built ? 0 : kSheet) << room;
        if (glyphs) {
            EXPECT_EQ(glyphs->SheetCount(), 1);
            EXPECT_EQ(glyphs->SheetWidth(), 64);
        }
        // Release takes a null handle as well, so the failed case needs no branch.
        CFontSprite2D::Release(glyphs);
    }
    CFont::Release(face);
}

// Every entry point must take a null handle without crashing. Create with no font gives null.
TEST(FontSprite2D, NullHandlesDoNothing) {
    EXPECT_EQ(CFontSprite2D::Create("abc", 1, 16, nullptr, 0, 0), nullptr);
    CFontSprite2D::Begin(nullptr, 0);
    CFontSprite2D::DrawText(nullptr, "abc", 0, 0, 0.0f, 0xFFFFFFFFu);
    CFontSprite2D::End(nullptr);
    CFontSprite2D::Render(nullptr);
    CFontSprite2D::RenderText(nullptr, "abc", 0, 0, 0.0f, 0xFFFFFFFFu);
    CFontSprite2D::Release(nullptr);
    CFont::Release(nullptr);
}

}  // namespace
