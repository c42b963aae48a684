#include "source/stage/Player.h"

#include <gtest/gtest.h>

namespace {

TEST(Player, ResetRestoresTheStartOfATry) {
    CPlayer p;
    p.counter = 0;
    p.poison = 0;
    p.height = 38;
    p.small = 1;
    p.control = 0;
    p.frameTable.fill(7);
    p.keys = {1, 2, 3};
    p.SetSwitchFlag(2, true);
    p.goal = p.bossKO = 1;
    p.dead = p.dollCaught = 1;
    p.Reset();

    EXPECT_EQ(p.counter, 1);
    EXPECT_EQ(p.poison, 1);
    EXPECT_EQ(p.width, 40);
    EXPECT_EQ(p.height, 78);
    EXPECT_EQ(p.small, 0);
    EXPECT_EQ(p.frameTable, (std::array<int, 16>{0, 1, 2, 0, 1, 2, 0, 1, 0, 1, 0, 2, 0, 1, 0, 0}));
    EXPECT_EQ(p.vx, 1.5f);
    EXPECT_EQ(p.walkSpeed, 1.5f);
    EXPECT_EQ(p.fallSpeed, 2.0f);
    EXPECT_EQ(p.direction, 6);
    EXPECT_EQ(p.keys, (std::array<int, 3>{0, 0, 0}));
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(p.SwitchFlag(c));
    EXPECT_EQ(p.timeLeft, 300);
    EXPECT_EQ(p.timeLimit, 300);
    EXPECT_EQ(p.hasLimit, 0);
    EXPECT_EQ(p.par, 10);
    EXPECT_EQ(p.walking, 1);
    EXPECT_EQ(p.moved, 1);
    EXPECT_EQ(p.control, 1);
    EXPECT_EQ(p.goal + p.bossKO + p.dead + p.dollCaught, 0);
}

TEST(Player, SwitchFlagsOutsideTheFourColoursAreIgnored) {
    CPlayer p;
    p.SetSwitchFlag(4, true);
    p.SetSwitchFlag(-1, true);
    EXPECT_EQ(p.switchFlags, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(p.SwitchFlag(4));
    EXPECT_FALSE(p.SwitchFlag(-1));
    p.SetSwitchFlag(3, true);
    EXPECT_TRUE(p.SwitchFlag(3));
    EXPECT_EQ(p.switchFlags[3], 1);
}

}  // namespace
