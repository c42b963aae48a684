// A map made in the editor, saved into a program folder's editmap/, plays in the game to its
// clear: `sornel --stage` runs it headless, a click starts it, and Nelet walks along the floor
// past the star to Sorvin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/src/MapDocument.h"
#include "tests/e2e/Process.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kFrames = 1500;

// Picks the palette place at (column, row) and puts it into the map cell (column, row).
void Paint(editor::MapDocument& doc, editor::PaletteId palette, int placeColumn, int placeRow, int column, int row) {
    const int cell = doc.Palette(palette).Cell();
    ASSERT_TRUE(doc.ClickPalette(palette, placeColumn * cell + 2, placeRow * cell + 2));
    ASSERT_TRUE(doc.PutChip(column * 40 + 20, row * 40 + 20));
}

// A click on the stage's intro card starts the stage; a click every half second after it, in
// the top right corner where no block is, goes on past the result.
std::string ClickThroughScript() {
    std::string script = "5 move 620 20\n";
    for (int frame = 60; frame < kFrames - 30; frame += 30) {
        script += std::to_string(frame) + " press left\n" + std::to_string(frame + 1) + " release left\n";
    }
    return script;
}

// Plays the stage headless with the script; the game's trace.
std::string Play(const std::string& root, const std::string& name) {
    e2e::Child game = e2e::Start({SORNEL_GAME_BINARY, "--headless", "--root", root, "--stage", "editmap/" + name,
                                  "--input", root + "/clicks.txt", "--frames", std::to_string(kFrames), "--seed",
                                  "1", "--trace", "--no-pixels"},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 120s);
    EXPECT_EQ(status, std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
    return e2e::ReadFile(game.stdoutPath);
}

TEST(EditorMapPlays, AnEditedMapClearsInTheGame) {
    const std::string root = e2e::FreshFolder("editor-map-plays");
    fs::create_symlink(fs::path(SORNEL_GAME_BINARY).parent_path() / "data", root + "/data");
    fs::create_directories(root + "/editmap");
    std::ofstream(root + "/clicks.txt") << ClickThroughScript();

    editor::MapDocument empty;
    ASSERT_TRUE(empty.SaveMap(root + "/editmap/empty.bin"));

    // A floor in the bottom row; Nelet (two cells tall) stands on its left end facing right,
    // Sorvin on its right end, a star lies between them.
    editor::MapDocument doc;
    for (int column = 0; column < 16; ++column) Paint(doc, editor::PaletteId::kChips40, 0, 0, column, 11);
    Paint(doc, editor::PaletteId::kChips40, 1, 10, 1, 9);   // the player's start, facing right
    Paint(doc, editor::PaletteId::kChips40, 2, 10, 13, 9);  // Sorvin
    Paint(doc, editor::PaletteId::kChips40, 3, 2, 7, 10);   // a star
    doc.ApplyConfigDialog("20", "120", "1", "2");
    ASSERT_TRUE(doc.SaveMap(root + "/editmap/made.bin"));

    EXPECT_NE(Play(root, "made.bin").find("stage cleared: editmap/made.bin with 1 stars\n"), std::string::npos)
        << "Nelet reaches Sorvin with the star";
    EXPECT_EQ(Play(root, "empty.bin").find("stage cleared"), std::string::npos) << "an empty map has no clear";
}

}  // namespace
