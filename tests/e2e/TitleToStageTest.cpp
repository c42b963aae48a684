// The real game from its title to a first cleared stage and back: a new slot, the opening,
// the stage select, the first stage played to its clear, and the stage select again with the
// stage's mark and stars, and the save files written.

#include "Process.h"
#include "ScratchProgramFolder.h"
#include "kit/render/Picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kGame = SORNEL_GAME_BINARY;

kit::Picture Frame(const std::string& capture, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    std::ifstream in(capture + name, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto picture = kit::DecodePicture(bytes);
    EXPECT_TRUE(picture) << name;
    return picture ? *picture : kit::Picture{};
}

// Whether two frames differ anywhere inside the rectangle.
bool Differs(const kit::Picture& a, const kit::Picture& b, int x0, int y0, int x1, int y1) {
    if (a.width != 640 || b.width != 640) return false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.argb[std::size_t(y) * 640 + std::size_t(x)] != b.argb[std::size_t(y) * 640 + std::size_t(x)]) return true;
    return false;
}

TEST(TitleToStage, ANewSlotPlaysTheFirstStageToItsClearAndComesBackToTheStageSelect) {
    const std::string root = e2e::ScratchProgramFolder(fs::path(kGame).parent_path().string(), "title-to-stage");
    const std::string capture = root + "/capture";

    std::ostringstream script;
    script << "10 move 100 150\n20 press left\n21 release left\n"  // the opening skipped
           << "50 press left\n51 release left\n"                    // start
           << "70 move 200 150\n72 press left\n73 release left\n";  // slot A
    // Clicks through the opening story scene; on the stage select they hit no panel.
    for (int f = 110; f <= 580; f += 20) script << f << " press left\n" << f + 1 << " release left\n";
    script << "590 move 72 238\n600 press left\n601 release left\n"  // stage 1-1
           << "640 move 620 20\n";
    // Clicks through the stage's intro and its result, where no block is.
    for (int f = 660; f <= 2800; f += 40) script << f << " press left\n" << f + 1 << " release left\n";
    script << "2850 move 500 450\n";
    std::ofstream(root + "/input.txt") << script.str();

    e2e::Child game = e2e::Start({kGame, "--headless", "--root", root, "--frames", "3000", "--input", root + "/input.txt",
                                  "--capture", capture, "--capture-every", "40"},
                                 e2e::kNoDisplay);
    const auto status = e2e::Wait(game, 600s);
    ASSERT_TRUE(status.has_value()) << e2e::ReadFile(game.stderrPath);
    EXPECT_EQ(*status, 0) << e2e::ReadFile(game.stderrPath);

    const std::string captions = e2e::ReadFile(capture + "/captions.txt");
    const std::string world1 = "Stage Select - W1 - Quellwood";
    const std::size_t firstSelect = captions.find(world1);
    ASSERT_NE(firstSelect, std::string::npos) << captions;
    EXPECT_LT(captions.find("-Title-"), firstSelect);
    const std::size_t stage = captions.find("-First Steps", firstSelect);
    ASSERT_NE(stage, std::string::npos) << captions;
    EXPECT_NE(captions.find(world1, stage), std::string::npos) << captions;

    EXPECT_EQ(e2e::ReadInts(root + "/savedata/flagA.dat"), (std::vector<std::int32_t>{1, 0}));
    const auto counts = e2e::ReadInts(root + "/savedata/countA.dat");
    ASSERT_EQ(counts.size(), 64u);
    EXPECT_GE(counts[0], 1);  // cleared, with the stars collected
    const auto records = e2e::ReadInts(root + "/savedata/flagS.dat");
    ASSERT_EQ(records.size(), 432u);
    EXPECT_NE(records[0], 2943);  // stage 1-1's score
    EXPECT_EQ(records[3], 2943);  // stage 1-2 untouched

    // Before the stage and after it: stage 1-1's panel has its mark, the world's total changed.
    const kit::Picture before = Frame(capture, 560);
    const kit::Picture after = Frame(capture, 3000);
    EXPECT_TRUE(Differs(before, after, 22, 198, 122, 278));
    EXPECT_TRUE(Differs(before, after, 405, 150, 456, 191));
    EXPECT_FALSE(Differs(before, after, 132, 198, 232, 278));  // 1-2 as it was
}

}  // namespace
