// A map made in the editor, saved into a program folder's editmap/, plays in the game:
// `sornel --stage` runs it headless, and its frames are not those of an empty map.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "editor/src/MapDocument.h"
#include "tests/e2e/Process.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Picks the palette place at (column, row) and puts it into the map cell (column, row).
void Paint(editor::MapDocument& doc, editor::PaletteId palette, int placeColumn, int placeRow, int column, int row) {
    const int cell = doc.Palette(palette).Cell();
    ASSERT_TRUE(doc.ClickPalette(palette, placeColumn * cell + 2, placeRow * cell + 2));
    ASSERT_TRUE(doc.PutChip(column * 40 + 20, row * 40 + 20));
}

// Runs the stage headless for 120 frames; the hash of every frame.
std::vector<std::string> Play(const std::string& root, const std::string& name) {
    const std::string capture = root + "/capture-" + name;
    e2e::Child game = e2e::Start({SORNEL_GAME_BINARY, "--headless", "--root", root, "--stage", "editmap/" + name,
                                  "--frames", "120", "--seed", "1", "--capture", capture, "--capture-every", "120"},
                                 {{"DISPLAY", std::nullopt}});
    const auto status = e2e::Wait(game, 120s);
    EXPECT_EQ(status, std::optional<int>(0)) << e2e::ReadFile(game.stderrPath);
    std::vector<std::string> hashes;
    std::istringstream lines(e2e::ReadFile(capture + "/frames.txt"));
    for (std::string frame, hash; lines >> frame >> hash;) hashes.push_back(hash);
    return hashes;
}

TEST(EditorMapPlays, AnEditedMapRunsInTheGame) {
    const std::string root = e2e::FreshFolder("editor-map-plays");
    fs::create_symlink(fs::path(SORNEL_GAME_BINARY).parent_path() / "data", root + "/data");
    fs::create_directories(root + "/editmap");

    editor::MapDocument empty;
    ASSERT_TRUE(empty.SaveMap(root + "/editmap/empty.bin"));

    // A floor, Nelet at its left end facing right, Sorvin at its right end, a star between.
    editor::MapDocument doc;
    for (int column = 0; column < 16; ++column) Paint(doc, editor::PaletteId::kChips40, 0, 0, column, 11);
    Paint(doc, editor::PaletteId::kChips40, 1, 10, 1, 10);   // the player's start, facing right
    Paint(doc, editor::PaletteId::kChips40, 2, 10, 13, 10);  // Sorvin
    Paint(doc, editor::PaletteId::kChips40, 3, 2, 7, 10);    // a star
    doc.ApplyConfigDialog("20", "120", "1", "2");
    ASSERT_TRUE(doc.SaveMap(root + "/editmap/made.bin"));

    const auto made = Play(root, "made.bin");
    const auto blank = Play(root, "empty.bin");
    ASSERT_EQ(made.size(), 120u);
    ASSERT_EQ(blank.size(), 120u);
    EXPECT_NE(made.back(), blank.back()) << "the edited stage draws differently from an empty one";
    EXPECT_GT(std::set<std::string>(made.begin(), made.end()).size(), 10u) << "and it moves";
}

}  // namespace
