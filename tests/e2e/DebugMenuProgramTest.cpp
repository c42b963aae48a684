// sornel --debug-menu: the development start in the debug menu, walked with keys from an
// input script to the in-stage scene, which then plays the map named with --stage.

#include "Process.h"
#include "ScratchProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kGame = SORNEL_GAME_BINARY;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

TEST(DebugMenuProgram, KeysWalkFromTheMenuToAStageThatPlays) {
    // The sample data set that the build writes beside the game.
    const std::string root = e2e::ScratchProgramFolder(fs::path(kGame).parent_path().string(), "debug-menu-program");
    const std::string capture = root + "/capture";
    {
        // Root: Down to "Part", Enter. Part: Down twice to "Main", Enter. Main: Enter on "Run".
        // Then a click ends the stage's intro and play runs.
        std::ofstream script(root + "/input.txt");
        script << "5 keydown 0xD0\n6 keyup 0xD0\n"
                  "8 keydown 0x1C\n9 keyup 0x1C\n"
                  "11 keydown 0xD0\n12 keyup 0xD0\n14 keydown 0xD0\n15 keyup 0xD0\n"
                  "17 keydown 0x1C\n18 keyup 0x1C\n20 keydown 0x1C\n21 keyup 0x1C\n"
                  "120 move 320 240\n121 press left\n122 release left\n"
                  "400 close\n";
    }
    e2e::Child game = e2e::Start({kGame, "--debug-menu", "--stage", "data/mainmap/1-1.bin", "--headless", "--root",
                                  root, "--input", root + "/input.txt", "--capture", capture, "--capture-every",
                                  "100"},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 120s);
    ASSERT_TRUE(status.has_value()) << e2e::ReadFile(game.stderrPath);
    EXPECT_EQ(*status, 0) << e2e::ReadFile(game.stderrPath);

    // The menu is left for the stage right after "Run": its caption names the stage.
    const std::vector<std::string> captions = Lines(e2e::ReadFile(capture + "/captions.txt"));
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], "0 Sorvin and Nelet V1.11b -Title-");
    EXPECT_EQ(captions[1].rfind("23 Sorvin and Nelet V1.11b", 0), 0u) << captions[1];

    // Play runs after the click: the frames keep changing.
    const std::vector<std::string> hashes = Lines(e2e::ReadFile(capture + "/frames.txt"));
    ASSERT_GE(hashes.size(), 390u);
    EXPECT_NE(hashes[200].substr(hashes[200].find(' ')), hashes[300].substr(hashes[300].find(' ')));
}

}  // namespace
