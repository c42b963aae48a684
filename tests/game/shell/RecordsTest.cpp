// The records screen: the repair of impossible records, the rows with their ranks, the
// world arrows and the fade back to the title.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "kit/KeyCodes.h"
#include "kit/render/FontSprite2D.h"
#include "source/schedule/SceneLoop.h"
#include "source/task/Records.h"
#include "source/task/SaveFiles.h"
#include "tests/game/shell/ShellStepper.h"
#include "tests/support/NonOwner.h"
#include "tests/stage/support/MapBuilder.h"

namespace shelltest {
namespace {

CTaskRank& Rank() { return *CTaskRank::Current; }

void WriteRecordFile(const RecordArray& records) {
    std::filesystem::create_directories("savedata");
    const auto bytes = EncodeRecords(records);
    std::ofstream("savedata/flagS.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

RecordArray ReadRecordFile() {
    std::ifstream in("savedata/flagS.dat", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return DecodeRecords(bytes);
}

// The first 12 main maps of world 1 and 2 with three stars each; 1-6's text is damaged.
void WriteMaps() {
    for (int i = 1; i <= 12; ++i) {
        const std::string name = (i <= 8 ? "1-" + std::to_string(i) : "2-" + std::to_string(i - 8));
        WriteMap("data/mainmap/" + name + ".bin", 3, "Stage " + name + "\r\ninfo");
    }
    auto bytes = stagetest::MapBuilder().StarCount(3).Text("abc").Bytes();
    bytes[2372] = 0x7F;
    stagetest::WriteBytes("data/mainmap/1-6.bin", bytes);
    WriteMap("data/bossmap/pellun.bin", 0, "World 1 Kovvi's Lake\r\n");
    WriteMap("data/bossmap/LastBattle.bin", 0, "Final Battle: The End\r\n");
}

// The quads of a row's right part (x from 374 on) at the row's y.
std::vector<kit::LoggedQuad> RowQuads(const ShellStepper& rank, float y0) {
    std::vector<kit::LoggedQuad> quads;
    for (const auto& quad : rank.Draws("result"))
        if (quad.dst.x >= 374 && quad.dst.y >= y0 - 2 && quad.dst.y <= y0 + 6) quads.push_back(quad);
    return quads;
}

using RecordsScene = ShellTest;

TEST_F(RecordsScene, RecordsMissingAStarAbove99AreShownAndWrittenBackAs99) {
    WriteMaps();
    RecordArray records{};
    records[0] = {120, 30, 1};   // a star missing: repaired
    records[1] = {120, 30, 3};   // every star: kept
    records[2] = {99, 30, 0};    // below 100: kept
    records[3] = {100, 30, 2};   // 100 already needs every star: repaired
    records[5] = {150, 30, 0};   // damaged text, but its star count still reads: repaired
    records[20] = {120, 30, 0};  // no such map: its total is unknown, kept
    records[64] = {120, 30, 0};  // a boss record: kept
    WriteRecordFile(records);

    ShellStepper rank = ShellStepper::Records();
    RecordArray expected = records;
    expected[0].score = 99;
    expected[3].score = 99;
    expected[5].score = 99;
    EXPECT_EQ(ReadRecordFile()[0].score, 99);
    for (int r : {0, 1, 2, 3, 5, 20, 64}) {
        EXPECT_EQ(RecordTable[std::size_t(r)].score, expected[std::size_t(r)].score) << r;
        EXPECT_EQ(ReadRecordFile()[std::size_t(r)].score, expected[std::size_t(r)].score) << r;
    }
    EXPECT_EQ(Rank().starTotals[5], 3);
    EXPECT_FALSE(Rank().starTotals[20]);
    EXPECT_TRUE(Rank().stageTexts[5].empty());  // the damaged map shows no name

    rank.MoveTo(300, 460).Step();
    // Row 0 shows 99: stars 1, score "99" ending at 593, rank 3 letter, time "30" ending at 520.
    std::vector<std::pair<float, float>> row;
    for (const auto& quad : RowQuads(rank, 98)) row.emplace_back(quad.dst.x, quad.src.x);
    const std::vector<std::pair<float, float>> expectedRow{
        {374, 16}, {553, 16 * 9}, {573, 16 * 9}, {600, 40 * 3}, {480, 16 * 3}, {500, 0}};
    EXPECT_EQ(row, expectedRow);
}

TEST_F(RecordsScene, RankLettersNoRecordPiecesAndTheBossRow) {
    WriteMaps();
    RecordArray records{};
    records[0] = {100, 12, 3};  // rank 4
    records[1] = {101, 12, 3};  // rank 5, 2 pixels higher
    records[64] = {80, NoRecord, NoRecord};
    WriteRecordFile(records);
    ShellStepper rank = ShellStepper::Records();
    rank.MoveTo(300, 460).Step();

    auto letter = [&](float y0) -> std::pair<float, float> {
        for (const auto& quad : rank.Draws("result"))
            if (quad.dst.x == 600 && quad.src.y == 585 && quad.dst.y >= y0 - 2 && quad.dst.y <= y0)
                return {quad.src.x / 40, quad.dst.y};
        return {-1, -1};
    };
    EXPECT_EQ(letter(98), std::make_pair(4.0f, 98.0f));
    EXPECT_EQ(letter(134), std::make_pair(5.0f, 132.0f));
    EXPECT_EQ(letter(386), std::make_pair(2.0f, 386.0f));
    // Row 2 has no record; the boss row has a score and no time.
    EXPECT_TRUE(rank.Drew("result", 140, 480));
    int bossTimeDigits = 0;
    for (const auto& quad : rank.Draws("result"))
        bossTimeDigits += quad.dst.y == 392 && quad.dst.x < 520 && quad.src.y == 512;
    EXPECT_EQ(bossTimeDigits, 0);
    EXPECT_EQ(BossRowName(Rank().stageTexts[8], 0), "Kovvi's Lake\r");
}

// Each row's stage name, the first line of its map's text, in black and 4 pixels higher and 2
// to the left in white; the boss row's name drops its world prefix.
TEST_F(RecordsScene, StageAndBossNamesAreWrittenWithTheirShadowsAtTheirRows) {
    WriteMaps();
    ShellStepper rank = ShellStepper::Records();
    rank.Step();
    std::vector<kit::LoggedText> expected;
    for (int i = 0; i < 8; ++i) {
        const std::string name = i == 5 ? "" : "Stage 1-" + std::to_string(i + 1) + "\r";  // 1-6 is damaged
        const int y0 = 98 + 36 * i;
        expected.push_back({"16px", 62, y0 + 13, 0xFF000000u, name});
        expected.push_back({"16px", 60, y0 + 9, 0xFFFFFFFFu, name});
    }
    expected.push_back({"16px", 70, 397, 0xFF000000u, "Kovvi's Lake\r"});
    expected.push_back({"16px", 68, 395, 0xFFFFFFFFu, "Kovvi's Lake\r"});
    EXPECT_EQ(rank.Texts(), expected);
}

// The page builds its glyphs from the texts of all nine maps joined, so the end of the first
// text must not reach into the next: a NUL that its length counts would end the joined text
// there, and a lead byte left alone by a cut inside a character would take the next text's
// first letter (the B of "Blue Door") as its trail byte.
TEST_F(RecordsScene, HowTheFirstTextEndsLeavesEveryOtherNameItsLetters) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a counted NUL", std::string("First Steps\r\n\0", 14)},
        {"a lone lead byte", "First Steps\r\n\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteMaps();
        WriteMap("data/mainmap/1-1.bin", 3, c.text);
        WriteMap("data/mainmap/1-2.bin", 3, "Blue Door\r\n");
        ShellStepper rank = ShellStepper::Records();
        rank.Step();
        EXPECT_EQ(Rank().stageTexts[0], "First Steps\r\n");
        const CFontSprite2D* glyphs = Rank().NameGlyphs();
        ASSERT_NE(glyphs, nullptr);
        int names = 0;
        for (const kit::LoggedText& text : rank.Texts()) {
            if (text.text.empty()) continue;
            ++names;
            for (const char ch : text.text) {
                if (std::isgraph(static_cast<unsigned char>(ch))) {
                    EXPECT_TRUE(glyphs->GlyphOfCode(std::uint8_t(ch))) << text.text << ": '" << ch << "'";
                }
            }
        }
        EXPECT_EQ(names, 2 * 8);  // seven stage names and the boss's, each with its shadow
    }
}

TEST_F(RecordsScene, AMissingRecordFileIsCreatedEmpty) {
    ShellStepper rank = ShellStepper::Records();
    ASSERT_TRUE(std::filesystem::exists("savedata/flagS.dat"));
    EXPECT_EQ(std::filesystem::file_size("savedata/flagS.dat"), 1728u);
    EXPECT_EQ(ReadRecordFile()[71].score, NoRecord);
    rank.Step();
    int noRecord = 0;
    for (const auto& quad : rank.Draws("result")) noRecord += quad.src.x == 140 && quad.src.y == 480;
    EXPECT_EQ(noRecord, 9);
}

// A records file that is there but cannot be opened shows no record and is kept as it is,
// though a record in it would be repaired and written back.
TEST_F(RecordsScene, ARecordFileThatCannotBeOpenedIsKept) {
    namespace fs = std::filesystem;
    WriteMaps();
    RecordArray records{};
    records[0] = {120, 30, 1};
    WriteRecordFile(records);
    fs::permissions("savedata/flagS.dat", fs::perms::none);
    testsupport::OpenFolderToNonOwner(fs::current_path());

    const int status = testsupport::RunAsNonOwner(
        [] {
            ShellStepper rank = ShellStepper::Records();
            rank.Step();
            return RecordTable[0].score == NoRecord ? 0 : 1;
        },
        "errors.txt");

    EXPECT_EQ(status, 0);
    EXPECT_EQ(fs::status("savedata/flagS.dat").permissions(), fs::perms::none);
    fs::permissions("savedata/flagS.dat", fs::perms::owner_read);
    EXPECT_EQ(ReadRecordFile()[0].score, 120);
    std::ifstream errors("errors.txt");
    const std::string message{std::istreambuf_iterator<char>(errors), {}};
    EXPECT_EQ(message.rfind("savedata/flagS.dat: cannot be read (Permission denied)", 0), 0u) << message;
}

TEST_F(RecordsScene, ArrowsStopAtTheFirstAndLastWorld) {
    WriteMaps();
    ShellStepper rank = ShellStepper::Records();
    rank.Click(460, 30).Step(3);
    EXPECT_EQ(Rank().world, 0);
    EXPECT_TRUE(rank.Drew("result", 35, 480));  // the hovered left arrow
    rank.Click(590, 30).Step(3);
    EXPECT_EQ(Rank().world, 1);
    EXPECT_EQ(Rank().stageTexts[0], "Stage 2-1\r\ninfo");
    EXPECT_TRUE(Rank().stageTexts[4].empty());  // no map 2-5
    for (int i = 0; i < 8; ++i) rank.Click(590, 30).Step(3);
    EXPECT_EQ(Rank().world, 7);
    EXPECT_TRUE(rank.Drew("result", 105, 480));
    EXPECT_TRUE(rank.Drew("result", 59 * 7, 625));  // the world banner
    EXPECT_EQ(BossRowName(Rank().stageTexts[8], 7), "The End\r");
    rank.Click(460, 30).Step(3);
    EXPECT_EQ(Rank().world, 6);
}

TEST_F(RecordsScene, EscFadesOutOver25FramesToTheTitle) {
    ShellStepper rank = ShellStepper::Records();
    rank.Step().Key(DIK_ESCAPE).Step();
    EXPECT_EQ(Rank().leaving, 1);
    for (int fade = 1; fade <= 25; ++fade) {
        rank.Step();
        ASSERT_EQ(rank.Draws("black").size(), 1u);
        EXPECT_EQ(rank.Draws("black")[0].colour, std::uint32_t(10 * fade) << 24 | 0xFFFFFFu);
    }
    rank.Step(3);
    EXPECT_TRUE(rank.Ended());
    EXPECT_EQ(NextScene, SceneTitle);
}

TEST(RecordsTexts, BossRowNamesDropTheirWorldPrefix) {
    EXPECT_EQ(BossRowName("World 3 Yarrik\r\nmore", 2), "Yarrik\r");
    EXPECT_EQ(BossRowName("Final Battle: Gorvy", 7), "Gorvy");
    EXPECT_EQ(BossRowName("short", 0), "");
    // A two-byte character across the prefix's end goes with the prefix.
    EXPECT_EQ(BossRowName("World1 \x82\xA0rest", 0), "rest");
}

}  // namespace
}  // namespace shelltest
