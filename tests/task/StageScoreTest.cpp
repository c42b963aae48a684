/*
 * Unit tests that fix the scoring rules. Each table case builds a ScoreInput with Limited or
 * Unlimited, passes it to ComputeStageScore or ComputeBossScore, and checks the resultTime and
 * score written into a fresh StageResult. Other tests cover the per-frame goal update and its
 * counter, the rank thresholds, and copying the player's end-of-try fields into a ScoreInput. By
 * these tables, ordinary stages add a star share to a time part measured against par, bosses use
 * time alone, and far-behind results floor at 1.
 */
#include "source/task/StageScore.h"

#include <gtest/gtest.h>

#include <climits>

#include "source/stage/Player.h"

namespace {

// One table row holds a label for SCOPED_TRACE, the input, and the expected resultTime and score.
struct ScoreCase {
    const char* what;
    ScoreInput in;
    std::int32_t resultTime;
    std::int32_t score;
};

// Builds a timed input with elapsed left at 0, so timeLeft is compared with par. For example, 70
// left at par 60 is 10 ahead.
ScoreInput Limited(std::int32_t timeLeft, std::int32_t par, std::int32_t got, std::int32_t total) {
    return {true, timeLeft, 0, par, got, total};
}

// Builds an untimed input with 0 stars of 0, which the tables treat as every star found. For
// example, 45 elapsed at par 60 is 15 ahead and scores 115.
ScoreInput Unlimited(std::int32_t elapsed, std::int32_t par) { return {false, 0, elapsed, par, 0, 0}; }

TEST(StageScore, OrdinaryStagesScoreByTimeAgainstParAndStarShare) {
    // Finding every star adds 50, and otherwise each star adds 50/3, truncated to 16. So 70 left
    // at par 60 scores 60 with no stars, 92 with two and 110 with three. Without every star the
    // total caps at 99.
    const ScoreCase cases[] = {
        {"ahead, all stars, uncapped", Limited(70, 60, 3, 3), 70, 110},
        {"ahead, 2 of 3 stars at 16 each", Limited(70, 60, 2, 3), 70, 92},
        {"ahead, no stars", Limited(70, 60, 0, 3), 70, 60},
        {"at par", Limited(60, 60, 0, 3), 60, 50},
        {"d = -10", Limited(50, 60, 0, 3), 50, 40},
        {"d = -11 truncates toward zero", Limited(49, 60, 0, 3), 49, 40},
        {"d = -25", Limited(35, 60, 0, 3), 35, 35},
        {"d = -25, all stars", Limited(35, 60, 3, 3), 35, 85},
        {"d = -40", Limited(20, 60, 0, 3), 20, 30},
        {"d = -41 truncates toward zero", Limited(19, 60, 0, 3), 19, 30},
        {"1 second left", Limited(1, 60, 0, 3), 1, 27},
        {"far behind floors the time part at 0, then 1", Limited(1, 500, 0, 3), 1, 1},
        {"far behind with stars keeps only the stars", Limited(1, 500, 2, 3), 1, 32},
        {"d = 49, all stars", Limited(109, 60, 3, 3), 109, 149},
        {"d = 49, one star missing is capped", Limited(109, 60, 2, 3), 109, 99},
        {"0 of 0 stars counts as all", Limited(60, 60, 0, 0), 60, 100},
        {"star total 0 with stars found adds nothing", Limited(70, 60, 2, 0), 70, 60},
        {"negative star total adds nothing", Limited(70, 60, 2, -1), 70, 60},
        {"more stars than the map counts, capped", Limited(70, 60, 5, 1), 70, 99},
        {"no limit, ahead", Unlimited(45, 60), 45, 115},
        {"no limit, far behind floors at 1", Unlimited(200, 60), 200, 1},
        {"no limit, par from a damaged map saturates", Unlimited(0, INT_MAX), 0, INT_MAX},
        {"limit, par from a damaged map", Limited(10, INT_MIN, 3, 3), 10, INT_MAX},
        {"limit, huge par floors at 1", Limited(10, INT_MAX, 0, 3), 10, 1},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        StageResult result;
        // Passing false marks the stage as not a boss. With true, the call leaves the result
        // untouched.
        ComputeStageScore(c.in, false, result);
        EXPECT_EQ(result.resultTime, c.resultTime);
        EXPECT_EQ(result.score, c.score);
    }
}

TEST(StageScore, BossesScoreOnTimeAlone) {
    // The score is 100 plus each second ahead. Behind par it drops by 10 for each full 20 seconds:
    // 20 behind gives 90 and 21 behind still gives 90.
    const ScoreCase cases[] = {
        {"12 ahead", Limited(72, 60, 0, 3), 72, 112},
        {"at par", Limited(60, 60, 0, 0), 60, 100},
        {"1 behind", Limited(59, 60, 0, 0), 59, 100},
        {"20 behind", Limited(40, 60, 0, 0), 40, 90},
        {"21 behind", Limited(39, 60, 0, 0), 39, 90},
        {"50 behind", Limited(10, 60, 0, 0), 10, 80},
        {"51 behind", Limited(9, 60, 0, 0), 9, 80},
        {"500 behind floors at 1", Limited(10, 510, 0, 0), 10, 1},
        {"stars play no part", Limited(72, 60, 1, 3), 72, 112},
        {"no limit, ahead", Unlimited(45, 60), 45, 115},
        {"no limit, far behind floors at 1", Unlimited(200, 60), 200, 1},
        {"no limit, damaged par saturates", Unlimited(-5, INT_MAX), -5, INT_MAX},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        StageResult result;
        ComputeBossScore(c.in, result);
        EXPECT_EQ(result.resultTime, c.resultTime);
        EXPECT_EQ(result.score, c.score);
    }
}

TEST(StageScore, ABossFlagLeavesTheResultAlone) {
    StageResult result;
    ComputeStageScore(Limited(70, 60, 3, 3), true, result);
    // A fresh StageResult holds NoRecord in both fields, so these checks show the boss flag made
    // ComputeStageScore write nothing.
    EXPECT_EQ(result.resultTime, NoRecord);
    EXPECT_EQ(result.score, NoRecord);

    // A boss map whose goal beats the boss was scored by the goal's hit test; the goal's
    // frames keep that score.
    ComputeBossScore(Limited(72, 60, 0, 0), result);
    // Counter 1 falls within the scoring frames, yet the boss flag keeps the 112 from
    // ComputeBossScore rather than rescoring 10 left at par 60. The counter still advances.
    int counter = 1;
    UpdateGoalResult(Limited(10, 60, 0, 0), true, counter, result);
    EXPECT_EQ(result.score, 112);
    EXPECT_EQ(counter, 2);
}

TEST(StageScore, GoalFramesScoreInTheFirstFramesAndCountTo400) {
    StageResult result;
    int counter = 1;
    // Calls with counter 1 to 3 rescore from the current input. From counter 4 on, score and
    // resultTime keep their last values.
    UpdateGoalResult(Limited(70, 60, 3, 3), false, counter, result);
    EXPECT_EQ(result.score, 110);
    EXPECT_EQ(counter, 2);

    counter = 3;
    UpdateGoalResult(Limited(60, 60, 3, 3), false, counter, result);
    EXPECT_EQ(result.score, 100) << "counter 3 still scores";
    EXPECT_EQ(counter, 4);

    UpdateGoalResult(Limited(10, 60, 3, 3), false, counter, result);
    EXPECT_EQ(result.score, 100) << "counter 4 no longer scores";
    EXPECT_EQ(result.resultTime, 60);

    // Each call advances the counter by one until it reaches 400, after which it stays there.
    counter = 399;
    UpdateGoalResult(Limited(10, 60, 3, 3), false, counter, result);
    EXPECT_EQ(counter, 400);
    UpdateGoalResult(Limited(10, 60, 3, 3), false, counter, result);
    EXPECT_EQ(counter, 400);
}

TEST(StageScore, RanksChangeAtEachBoundary) {
    // Each pair is a score and its expected rank. Below 50 is rank 0, 50 to 69 is 1, 70 to 84 is
    // 2, 85 to 99 is 3, exactly 100 is 4, and above 100 is 5. NoRecord also maps to 5.
    const std::pair<std::int32_t, int> cases[] = {
        {INT_MIN, 0}, {1, 0},  {49, 0},  {50, 1},  {69, 1},  {70, 2},       {84, 2},
        {85, 3},      {99, 3}, {100, 4}, {101, 5}, {149, 5}, {NoRecord, 5}, {INT_MAX, 5},
    };
    for (const auto& [score, rank] : cases) EXPECT_EQ(ScoreRank(score), rank) << score;
}

TEST(StageScore, InputComesFromThePlayerAtTheEndOfTheTry) {
    CPlayer player;
    // hasLimit is set as the integer 1 and must come out as true in the ScoreInput.
    player.hasLimit = 1;
    player.timeLeft = 70;
    player.elapsed = 12;
    player.par = 60;
    player.starsGot = 2;
    player.starTotal = 3;
    const ScoreInput in = ScoreInputOf(player);
    EXPECT_TRUE(in.hasLimit);
    EXPECT_EQ(in.timeLeft, 70);
    EXPECT_EQ(in.elapsed, 12);
    EXPECT_EQ(in.par, 60);
    EXPECT_EQ(in.starsGot, 2);
    EXPECT_EQ(in.starTotal, 3);
}

}  // namespace
