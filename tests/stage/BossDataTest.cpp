#include "source/stage/BossData.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tests/support/Fifo.h"
#include "tests/support/ScratchFolder.h"

namespace {

std::vector<std::int32_t> Parse(std::string_view text) {
    return ParseBossData(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(BossData, ReadsIntegersUpToTheFirstTokenThatIsNotOne) {
    using V = std::vector<std::int32_t>;
    const std::pair<std::string_view, V> cases[] = {
        {"", V{}},
        {"1 2 3 4", V{1, 2, 3, 4}},
        {"\r\n 6\t100  200\r\n4 -300 +5\n", V{6, 100, 200, 4, -300, 5}},
        {"-2147483648 2147483647", V{-2147483648, 2147483647}},
        {"1 2147483648 3", V{1}},   // out of range
        {"10 20 abc 40", V{10, 20}},
        {"10 20x 30", V{10}},       // a number with junk behind it is no number
        {"7 - 8", V{7}},
        {"7 +", V{7}},
        {"1.5 2", V{}},
        {std::string_view("3\0 4", 4), V{}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Parse(text), expected) << text;
}

// A complete pair is a point; only an incomplete last pair (or none) leaves its point at (0, 0).
TEST(BossData, KovviKeepsEachCompletePair) {
    using V = std::vector<std::int32_t>;
    struct Case {
        std::optional<V> data;
        std::array<std::int32_t, 4> points;
    };
    const Case cases[] = {
        {std::nullopt, {0, 0, 0, 0}},
        {V{}, {0, 0, 0, 0}},
        {V{1}, {0, 0, 0, 0}},
        {V{1, 2}, {1, 2, 0, 0}},
        {V{1, 2, 3}, {1, 2, 0, 0}},
        {V{1, 2, 3, 4}, {1, 2, 3, 4}},
        {V{1, 2, 3, 4, 5}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const KovviPoints p = KovviPointsFrom(c.data);
        EXPECT_EQ((std::array<std::int32_t, 4>{p.point1X, p.point1Y, p.point2X, p.point2Y}), c.points)
            << (c.data ? c.data->size() : 99);
    }
}

// Positions are held to the pixels of the largest map, 0 to 4000; a knife's direction is not a
// position and stays as read.
TEST(BossData, PositionsAreHeldToTheLargestMap) {
    using V = std::vector<std::int32_t>;
    const KovviPoints p = KovviPointsFrom(V{2147483647, -2147483648, 4001, 3999});
    EXPECT_EQ((std::array<std::int32_t, 4>{p.point1X, p.point1Y, p.point2X, p.point2Y}),
              (std::array<std::int32_t, 4>{4000, 0, 4000, 3999}));
    const auto knives = KnivesFrom(V{2147483647, 2147483647, -7, 6, 40, 4000});
    ASSERT_EQ(knives.size(), 2u);
    EXPECT_EQ(knives[0].direction, 2147483647);
    EXPECT_EQ(knives[0].x, 4000);
    EXPECT_EQ(knives[0].y, 0);
    EXPECT_EQ(knives[1].x, 40);
    EXPECT_EQ(knives[1].y, 4000);
}

TEST(BossData, OneKnifePerCompleteTripleOfTheFirst256) {
    using V = std::vector<std::int32_t>;
    EXPECT_TRUE(KnivesFrom(std::nullopt).empty());
    EXPECT_TRUE(KnivesFrom(V{6, 1}).empty());
    const auto knives = KnivesFrom(V{6, 10, 20, 8, 30, 40, 4, 50});
    ASSERT_EQ(knives.size(), 2u);
    EXPECT_EQ(knives[1].direction, 8);
    EXPECT_EQ(knives[1].x, 30);
    EXPECT_EQ(knives[1].y, 40);

    // A triple of direction 0 takes its place among the 256 but places nothing.
    V many{0, 1, 1};
    for (int i = 0; i < 300; ++i) many.insert(many.end(), {6, i, 1});
    const auto capped = KnivesFrom(many);
    ASSERT_EQ(capped.size(), kMaxKnives - 1);
    EXPECT_EQ(capped.back().x, std::int32_t(kMaxKnives - 2));
}

TEST(BossData, ParsingStopsAtTheValuesKept) {
    using V = std::vector<std::int32_t>;
    EXPECT_EQ(ParseBossData(std::span(reinterpret_cast<const std::uint8_t*>("1 2 3 4 5"), 9), 3), (V{1, 2, 3}));
    EXPECT_EQ(ParseBossData(std::span(reinterpret_cast<const std::uint8_t*>("1 2"), 3), 0), V{});
}

class BossDataOnDisk : public ::testing::Test {
protected:
    void SetUp() override { folder_.Enter("bossdata"); }
    void TearDown() override { folder_.Leave(); }
    testsupport::ScratchFolder folder_;
};

// 64 GiB sparse files: the integers at their start are read and nothing past what is kept,
// whether the hole ends the reading (a NUL is no integer) or the values kept do.
TEST_F(BossDataOnDisk, AHugeSparseFileIsReadOnlyAsFarAsItsValuesAreKept) {
    const auto sparse = [](const char* path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        std::filesystem::resize_file(path, std::uintmax_t{64} << 30);
    };
    sparse("kovvi.dat", "100 200 300 400 ");
    EXPECT_EQ(ReadBossDataFile("kovvi.dat", kKovviValues), (std::vector<std::int32_t>{100, 200, 300, 400}));

    std::string triples;
    for (int i = 0; i < 400; ++i) triples += "6 " + std::to_string(i) + " 40\n";
    // 400 triples before the hole: the 256 knives kept end the reading.
    sparse("knife.dat", triples);
    const auto knives = KnivesFrom(ReadBossDataFile("knife.dat", kKnifeValues));
    ASSERT_EQ(knives.size(), kMaxKnives);
    EXPECT_EQ(knives.back().x, 255);
    EXPECT_FALSE(ReadBossDataFile("missing.dat", kKovviValues));
}

// Reading ends after 64 bytes a value: a run of leading zeros or of blanks that goes past the
// bound is cut there, not scanned to the end of the file; the token cut is not read. Within
// the bound the same runs are read as they stand.
TEST_F(BossDataOnDisk, LongRunsOfZerosOrBlanksAreCutAtTheBound) {
    using V = std::vector<std::int32_t>;
    const std::size_t bound = kKovviValues * kBossDataBytesPerValue;
    const std::size_t huge = std::size_t{5} << 20;
    const std::pair<std::string, V> cases[] = {
        {std::string(huge, '0') + "40 80 120 160", V{}},
        {std::string(huge, '\n') + "40 80 120 160", V{}},
        {"40 " + std::string(huge, '0') + "80 120 160", V{40}},
        {"40 80" + std::string(huge, ' ') + "120 160", V{40, 80}},
        // "40 80 120 160" is 13 bytes: the file ends at the bound, or one byte after it.
        {std::string(bound - 13, '0') + "40 80 120 160", V{40, 80, 120, 160}},
        {std::string(bound - 13, '\t') + "40 80 120 160", V{40, 80, 120, 160}},
        {std::string(bound - 12, '0') + "40 80 120 160", V{40, 80, 120}},
    };
    for (const auto& [text, expected] : cases) {
        std::ofstream("kovvi.dat", std::ios::binary) << text;
        EXPECT_EQ(ReadBossDataFile("kovvi.dat", kKovviValues), expected) << text.size();
        EXPECT_EQ(ParseBossData(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                kKovviValues),
                  expected)
            << text.size();
    }
}

// A FIFO named like a boss data file reads as missing at once.
TEST_F(BossDataOnDisk, AFifoReadsAsMissing) {
    ASSERT_TRUE(testsupport::MakeFifo("kovvi.dat"));
    std::optional<std::vector<std::int32_t>> data{std::vector<std::int32_t>{}};
    EXPECT_TRUE(testsupport::ReturnsWithoutAWriter("kovvi.dat", [&] { data = ReadBossDataFile("kovvi.dat", 4); }));
    EXPECT_FALSE(data);
}

TEST(BossData, OwnDataPathReplacesTheLastThreeCharacters) {
    EXPECT_EQ(OwnBossDataPath("data/bossmap/vek2.bin"), "data/bossmap/vek2.dat");
    EXPECT_EQ(OwnBossDataPath("editmap/x.BIN"), "editmap/x.dat");
    EXPECT_EQ(OwnBossDataPath("abc"), "dat");
    EXPECT_EQ(OwnBossDataPath("ab"), std::nullopt);
    EXPECT_EQ(OwnBossDataPath(""), std::nullopt);
}

}  // namespace
