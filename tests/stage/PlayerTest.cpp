/*
 * Unit checks on a default-constructed CPlayer with no stage loaded. Reset must put every field
 * back to its value at the start of a try, whatever the field held before. The switch-flag
 * accessors must accept only colours 0 to 3. Both tests read the public fields directly.
 */
#include "source/stage/Player.h"

#include <gtest/gtest.h>

namespace {

TEST(Player, ResetRestoresTheStartOfATry) {
    CPlayer p;
    // Every field away from its start value, so a field that Reset skips shows.
    p.facing = 1;
    p.animCounter = 5;
    p.width = 41;
    p.counter = 0;
    p.poison = 0;
    p.height = 38;
    p.small = 1;
    p.control = 0;
    p.frameTable.fill(7);
    p.vx = -1.5f;
    p.vy = 2.0f;
    p.walkSpeed = 3.0f;
    p.fallSpeed = 4.0f;
    p.direction = 4;
    p.blocked = p.landed = 1;
    p.moveState = 3;
    p.turnBack = 1;
    p.keys = {1, 2, 3};
    p.SetSwitchFlag(2, true);
    p.starsGot = 4;
    p.starTotal = 9;
    p.frameCount = 59;
    p.timeLeft = 12;
    p.timeLimit = 60;
    p.hasLimit = 1;
    p.elapsed = 9999;
    p.background = 3;
    p.music = 5;
    p.par = 45;
    p.x = p.y = p.nextX = p.nextY = 120.0f;
    p.walking = p.moved = 0;
    p.spring = 1;
    p.clickAnim = 8;
    p.goal = p.bossKO = 1;
    p.dead = p.dollCaught = 1;
    // Reset is the only call between the odd values above and the checks below.
    p.Reset();

    EXPECT_EQ(p.facing, 0);
    EXPECT_EQ(p.animCounter, 0);
    EXPECT_EQ(p.vy, 0.0f);
    EXPECT_EQ(p.blocked, 0);
    EXPECT_EQ(p.landed, 0);
    EXPECT_EQ(p.moveState, 0);
    EXPECT_EQ(p.turnBack, 0);
    EXPECT_EQ(p.starsGot, 0);
    EXPECT_EQ(p.starTotal, 0);
    EXPECT_EQ(p.frameCount, 0);
    EXPECT_EQ(p.elapsed, 0);
    EXPECT_EQ(p.background, 0);
    EXPECT_EQ(p.music, 0);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.nextX, 0.0f);
    EXPECT_EQ(p.nextY, 0.0f);
    EXPECT_EQ(p.spring, 0);
    EXPECT_EQ(p.clickAnim, 0);
    // Counter starts at 1, the frame of a try in which she stands before walking.
    EXPECT_EQ(p.counter, 1);
    EXPECT_EQ(p.poison, 1);
    EXPECT_EQ(p.width, 40);
    EXPECT_EQ(p.height, 78);
    EXPECT_EQ(p.small, 0);
    // frameTable is reset to a fixed 16-entry pattern, not to all zeros.
    EXPECT_EQ(p.frameTable, (std::array<int, 16>{0, 1, 2, 0, 1, 2, 0, 1, 0, 1, 0, 2, 0, 1, 0, 0}));
    // She starts walking right: vx equals walkSpeed at 1.5, direction is 6 and the fall speed is
    // 2.
    EXPECT_EQ(p.vx, 1.5f);
    EXPECT_EQ(p.walkSpeed, 1.5f);
    EXPECT_EQ(p.fallSpeed, 2.0f);
    EXPECT_EQ(p.direction, 6);
    EXPECT_EQ(p.keys, (std::array<int, 3>{0, 0, 0}));
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(p.SwitchFlag(c));
    // The timer starts at 300 with no limit active, and par starts at 10.
    EXPECT_EQ(p.timeLeft, 300);
    EXPECT_EQ(p.timeLimit, 300);
    EXPECT_EQ(p.hasLimit, 0);
    EXPECT_EQ(p.par, 10);
    EXPECT_EQ(p.walking, 1);
    EXPECT_EQ(p.moved, 1);
    EXPECT_EQ(p.control, 1);
    // Summing the four end states checks that all of them are cleared at once.
    EXPECT_EQ(p.goal + p.bossKO + p.dead + p.dollCaught, 0);
}

// Indexes 4 and -1 lie outside the four colours: setting them changes no flag and reading them
// gives false, while 3, the last colour, sets switchFlags[3] to 1.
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
