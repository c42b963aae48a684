/*
 * StageRandom matches std::rand under the same seed, returns a replacement's value once one is
 * set, and goes back to std::rand after nullptr.
 */
#include "source/stage/StageRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int Seven() { return 7; }

TEST(StageRandom, FollowsTheLibrarySeedUntilReplaced) {
    std::srand(1234);
    const int first = std::rand();
    std::srand(1234);
    EXPECT_EQ(StageRandom(), first);

    ReplaceStageRandom(Seven);
    EXPECT_EQ(StageRandom(), 7);
    ReplaceStageRandom(nullptr);
    std::srand(1234);
    EXPECT_EQ(StageRandom(), first);
}

}  // namespace
