#include "source/task/StageScore.h"

#include <algorithm>
#include <limits>

#include "source/stage/Player.h"

namespace {

// Par and the time limit come from the map file, so differences are taken in 64 bits and the
// score saturates instead of wrapping. Divisions truncate toward zero, as the rules intend.
std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t StageTimePart(std::int64_t d) {
    if (d >= -10) return d + 50;
    if (d >= -40) return (d + 10) / 3 + 40;
    return std::max<std::int64_t>((d + 40) / 5 + 30, 0);
}

// All stars (0 of 0 too) add 50 uncapped; otherwise each star is worth 50 / total, truncated,
// and the sum stays below 100. A total of 0 or less with stars found adds nothing.
std::int64_t WithStarPart(std::int64_t score, std::int32_t got, std::int32_t total) {
    if (got == total) return score + 50;
    if (got != 0 && total > 0) score += std::int64_t(got) * (50 / total);
    return std::min<std::int64_t>(score, 99);
}

std::int64_t BossTimePart(std::int64_t d) {
    if (d >= 0) return d + 100;
    if (d >= -20) return d / 2 + 100;
    if (d >= -50) return (d + 20) / 3 + 90;
    const std::int64_t score = (d + 50) / 5 + 80;
    return score <= 0 ? 1 : score;
}

}  // namespace

ScoreInput ScoreInputOf(const CPlayer& player) {
    return {player.hasLimit != 0, player.timeLeft, player.elapsed,
            player.par,           player.starsGot, player.starTotal};
}

void ComputeStageScore(const ScoreInput& in, bool anyBossFlag, StageResult& result) {
    if (anyBossFlag) return;
    std::int64_t score;
    if (in.hasLimit) {
        result.resultTime = in.timeLeft;
        score = StageTimePart(std::int64_t(in.timeLeft) - in.par);
        score = WithStarPart(score, in.starsGot, in.starTotal);
    } else {
        result.resultTime = in.elapsed;
        score = std::int64_t(in.par) - in.elapsed + 100;
    }
    result.score = score <= 0 ? 1 : Saturate(score);
}

void ComputeBossScore(const ScoreInput& in, StageResult& result) {
    std::int64_t score;
    if (in.hasLimit) {
        result.resultTime = in.timeLeft;
        score = BossTimePart(std::int64_t(in.timeLeft) - in.par);
    } else {
        result.resultTime = in.elapsed;
        score = std::int64_t(in.par) - in.elapsed + 100;
        if (score <= 0) score = 1;
    }
    result.score = Saturate(score);
}

void UpdateGoalResult(const ScoreInput& in, bool anyBossFlag, int& counter, StageResult& result) {
    if (!anyBossFlag && counter <= 3) ComputeStageScore(in, anyBossFlag, result);
    if (counter < 400) ++counter;
}

int ScoreRank(std::int32_t score) {
    if (score < 50) return 0;
    if (score < 70) return 1;
    if (score < 85) return 2;
    if (score < 100) return 3;
    if (score == 100) return 4;
    return 5;
}
