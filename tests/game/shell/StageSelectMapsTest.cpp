// The map listing that numbers the stages, and the trailer readers of the stage select and
// the records screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "formats/mapfile/MapFile.h"
#include "source/task/StageSelectMaps.h"
#include "tests/game/shell/ShellStepper.h"
#include "tests/stage/support/MapBuilder.h"

namespace shelltest {
namespace {

using StageMaps = ShellTest;

void Touch(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST_F(StageMaps, ListingIsSortedWhateverTheOrderAndCaseTheFilesWereMadeIn) {
    for (const char* name : {"b.bin", "B.bin", "a.bin", "A.bin", "10.bin", "1-2.bin", "1-10.bin"})
        Touch(std::filesystem::path("maps") / name);
    // Not listed: other endings, a folder and a link to nothing.
    Touch("maps/c.BIN");
    Touch("maps/d.bin.bak");
    std::filesystem::create_directories("maps/e.bin");
    std::filesystem::create_symlink("nowhere.bin", "maps/f.bin");
    const std::vector<std::string> expected{"1-10", "1-2", "10", "A", "a", "B", "b"};
    EXPECT_EQ(ListMapNames("maps"), expected);

    // The same names made in the opposite order list the same.
    std::filesystem::remove_all("maps");
    for (auto it = expected.rbegin(); it != expected.rend(); ++it) Touch("maps/" + *it + ".bin");
    EXPECT_EQ(ListMapNames("maps"), expected);
    EXPECT_TRUE(ListMapNames("missing").empty());
}

TEST_F(StageMaps, ListingIsCutAfterSortingTo256Names) {
    for (int i = 299; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.bin", i);
        Touch(std::filesystem::path("maps") / name);
    }
    const auto names = ListMapNames("maps");
    ASSERT_EQ(names.size(), 256u);
    EXPECT_EQ(names.front(), "000");
    EXPECT_EQ(names.back(), "255");
}

TEST_F(StageMaps, TrailerReadersAndTheStarCountThatSurvivesADamagedText) {
    WriteMap("m/good.bin", 3, "Name\r\nline");
    auto info = ReadStageInfo("m/good.bin");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->starCount, 3);
    EXPECT_EQ(info->text, "Name\r\nline");
    EXPECT_EQ(ReadStageStarCount("m/good.bin"), 3);

    // A text length past the end of the file loses the text, not the star count.
    auto bytes = stagetest::MapBuilder().StarCount(2).Text("abc").Bytes();
    bytes[2372] = 0x7F;
    stagetest::WriteBytes("m/damaged.bin", bytes);
    EXPECT_FALSE(ReadStageInfo("m/damaged.bin"));
    EXPECT_EQ(ReadStageStarCount("m/damaged.bin"), 2);

    // An offset that points outside the file, or before the star count, reads nothing.
    for (const std::int32_t offset : {0x7FFFFFFF, 31, -5}) {
        auto bad = stagetest::MapBuilder().Bytes();
        for (int i = 0; i < 4; ++i) bad[std::size_t(i)] = std::uint8_t(std::uint32_t(offset) >> (8 * i));
        stagetest::WriteBytes("m/bad.bin", bad);
        EXPECT_FALSE(ReadStageStarCount("m/bad.bin")) << offset;
    }
    EXPECT_FALSE(ReadStageStarCount("m/missing.bin"));
}

// Both screens follow N wherever it points inside the file: here to a second trailer after the
// text, which the size of the map does not give.
TEST_F(StageMaps, TheTrailerIsReadWhereNPoints) {
    auto bytes = stagetest::MapBuilder().StarCount(2).Text("Near").Bytes();
    const std::size_t n = bytes.size() + 32;
    bytes.resize(n + 4 + 3);
    bytes[n - 32] = 7;  // the star count
    bytes[n] = 3;       // the text length
    std::memcpy(bytes.data() + n + 4, "Far", 3);
    for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = std::uint8_t(n >> (8 * i));
    stagetest::WriteBytes("m/far.bin", bytes);
    const auto info = ReadStageInfo("m/far.bin");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->starCount, 7);
    EXPECT_EQ(info->text, "Far");
    EXPECT_EQ(ReadStageStarCount("m/far.bin"), 7);
}

// A 64 GiB sparse map whose text claims 2 GiB: only the 255 bytes a screen keeps are read.
TEST_F(StageMaps, AHugeSparseMapIsReadOnlyAsFarAsTheScreensKeep) {
    auto bytes = stagetest::MapBuilder().StarCount(4).Text("Huge\r\n").Bytes();
    for (int i = 0; i < 4; ++i) bytes[2372 + std::size_t(i)] = i == 3 ? 0x7F : 0xFF;
    stagetest::WriteBytes("m/huge.bin", bytes);
    std::filesystem::resize_file("m/huge.bin", std::uintmax_t{64} << 30);
    const auto info = ReadStageInfo("m/huge.bin");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->starCount, 4);
    EXPECT_EQ(info->text, "Huge\r\n");  // the hole's NULs end it
    EXPECT_EQ(StageNameOf(info->text, 63), "Huge\r");
    EXPECT_EQ(ReadStageStarCount("m/huge.bin"), 4);
}

// Every listed map opens: a name whose Shift-JIS form converts back to other characters (the
// wave dash and the minus sign become the full-width tilde and hyphen) is not listed.
TEST_F(StageMaps, EveryListedMapOpens) {
    WriteMap("m/a\xE3\x80\x9C.bin", 1, "Wave dash");    // U+301C
    WriteMap("m/b\xE2\x88\x92.bin", 1, "Minus sign");   // U+2212
    WriteMap("m/c\xEF\xBD\x9E.bin", 1, "Tilde");        // U+FF5E, which round-trips
    WriteMap("m/d.bin", 1, "Plain");
    const auto names = ListMapNames("m");
    EXPECT_EQ(names, (std::vector<std::string>{"c\x81\x60", "d"}));
    for (const std::string& name : names) EXPECT_TRUE(ReadStageInfo("m/" + name + ".bin")) << name;
}

TEST_F(StageMaps, TextsAreCutTo255BytesWithoutSplittingACharacter) {
    // 254 ASCII bytes and then a two-byte character: the cut at 255 would split it.
    WriteMap("m/long.bin", 0, std::string(254, 'a') + "\x82\xA0" + "tail");
    const auto info = ReadStageInfo("m/long.bin");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text, std::string(254, 'a'));

    EXPECT_EQ(StageNameOf("Name\r\nrest", 63), "Name\r");
    EXPECT_EQ(StageNameOf("abc\x82\xA0", 4), "abc");
    EXPECT_EQ(StageNameOf("no feed", 63), "no feed");
}

// A text ends at its first NUL, such as a terminator that its length counts, and without a
// lead byte left alone at its end by a cut inside a character: the screens join the texts,
// where that byte would take the next text's first letter as its trail byte.
TEST_F(StageMaps, ATextEndsAtItsFirstNulWithoutALoneLeadByte) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"First Steps\r\n\0"s, "First Steps\r\n"},
        {"Name\0\r\nrest"s, "Name"},
        {"\0hidden"s, ""},
        {"\x82\xA0\0\x82\xA0"s, "\x82\xA0"},
        {"Door\x82"s, "Door"},
        {"Door\x82\0rest"s, "Door"},
        {"\x82\xA0\xE0"s, "\x82\xA0"},
        {"\x82"s, ""},
        {"a\x82\x82"s, "a\x82\x82"},  // one two-byte character
    };
    for (const auto& [text, expected] : cases) {
        WriteMap("m/nul.bin", 2, text);
        const auto info = ReadStageInfo("m/nul.bin");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->text, expected);
        EXPECT_EQ(info->starCount, 2);
        EXPECT_EQ(DecodeStageInfo(stagetest::MapBuilder().Text(text).Bytes())->text, expected);
    }
}

}  // namespace
}  // namespace shelltest
