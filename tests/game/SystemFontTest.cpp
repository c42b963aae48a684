/*
 * Checks that starting the game builds the system glyph font when data/font/font.lfd exists,
 * leaves the handle null when it does not, and that the handle is null again after the game ends.
 * TitleSawTheFont builds a fresh program folder and makes it the working directory. When asked, it
 * writes a one-glyph font encoded by EncodeLfd. It then runs the game through the title and reads
 * the handle from a callback during that run.
 */
#include "GameHarness.h"
#include "tests/game/GameStateTest.h"

#include "source/schedule/SceneLoop.h"
#include "source/schedule/sys/_sys_interface.h"
#include "tools/image/LfdWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class SystemFont : public gametest::GameStateTest {};

namespace fs = std::filesystem;

// Runs the game in a fresh program folder and reports whether the title saw the font.
bool TitleSawTheFont(bool withFontFile) {
    // Each case gets its own folder, and remove_all empties it first, so a font file left by the
    // other case or an earlier run cannot be read.
    const fs::path root = fs::path(testing::TempDir()) / (withFontFile ? "font-present" : "font-missing");
    fs::remove_all(root);
    fs::create_directories(root / "data" / "font");
    // The process working directory moves here and stays there, so the game's relative data paths
    // resolve inside this folder.
    fs::current_path(root);
    if (withFontFile) {
        LfdFont font;
        font.fontSize = 14;
        font.sheetWidth = 256;
        font.sheetHeight = 256;
        font.sheetNames = {"font0"};
        // Every character code maps to no glyph except 'A', which points at record 0, the one 8 x
        // 14 glyph on the sheet.
        font.codeMap.fill(kNoGlyph);
        font.codeMap['A'] = 0;
        font.records = {GlyphRecord{0, 0, 8, 0, 0, 0, 8, 14}};
        std::string error;
        const auto bytes = EncodeLfd(font, &error);
        EXPECT_TRUE(bytes.has_value()) << error;
        std::ofstream(root / "data" / "font" / "font.lfd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    bool seen = false;
    // The callback only records whether the handle is set while the title runs; the check that it
    // is cleared comes after RunGame returns.
    gametest::RunGame("", {{SceneTitle, 1, SceneQuit, [&](int) { seen = SystemGlyphFont != nullptr; }}});
    EXPECT_EQ(SystemGlyphFont, nullptr) << "released and cleared at the end";
    return seen;
}

TEST_F(SystemFont, MadeAtStartUpFromTheFontFolderAndReleasedAtTheEnd) { EXPECT_TRUE(TitleSawTheFont(true)); }

TEST_F(SystemFont, AMissingFontLeavesTheHandleNull) { EXPECT_FALSE(TitleSawTheFont(false)); }

}  // namespace
