#include "source/stage/BossData.h"

#include <gtest/gtest.h>

#include <string_view>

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

TEST(BossData, KovviNeedsAllFourIntegers) {
    using V = std::vector<std::int32_t>;
    const KovviPoints full = KovviPointsFrom(V{1, 2, 3, 4, 5});
    EXPECT_EQ(full.point1X, 1);
    EXPECT_EQ(full.point1Y, 2);
    EXPECT_EQ(full.point2X, 3);
    EXPECT_EQ(full.point2Y, 4);
    for (const auto& short_ : {std::optional<V>{}, std::optional<V>{V{1, 2, 3}}}) {
        const KovviPoints none = KovviPointsFrom(short_);
        EXPECT_EQ(none.point1X, 0);
        EXPECT_EQ(none.point1Y, 0);
        EXPECT_EQ(none.point2X, 0);
        EXPECT_EQ(none.point2Y, 0);
    }
}

TEST(BossData, OneKnifePerCompleteTriple) {
    using V = std::vector<std::int32_t>;
    EXPECT_TRUE(KnivesFrom(std::nullopt).empty());
    EXPECT_TRUE(KnivesFrom(V{6, 1}).empty());
    const auto knives = KnivesFrom(V{6, 10, 20, 8, 30, 40, 4, 50});
    ASSERT_EQ(knives.size(), 2u);
    EXPECT_EQ(knives[1].direction, 8);
    EXPECT_EQ(knives[1].x, 30);
    EXPECT_EQ(knives[1].y, 40);
}

TEST(BossData, OwnDataPathReplacesTheLastThreeCharacters) {
    EXPECT_EQ(OwnBossDataPath("data/bossmap/vek2.bin"), "data/bossmap/vek2.dat");
    EXPECT_EQ(OwnBossDataPath("editmap/x.BIN"), "editmap/x.dat");
    EXPECT_EQ(OwnBossDataPath("abc"), "dat");
    EXPECT_EQ(OwnBossDataPath("ab"), std::nullopt);
    EXPECT_EQ(OwnBossDataPath(""), std::nullopt);
}

}  // namespace
