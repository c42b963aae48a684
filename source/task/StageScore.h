#pragma once
// Rating of a finished try: the result time and the score an ordinary stage or a boss map
// earns, and the rank letter index of a score. Plain functions over the few player fields
// they read, so the in-stage scene wraps them and tests call them directly.

#include <cstdint>

struct CPlayer;

// A result field that holds no result yet (also a record with no clear).
inline constexpr std::int32_t NoRecord = 2943;

// What scoring reads from the player at the end of a try.
struct ScoreInput {
    bool hasLimit = false;
    std::int32_t timeLeft = 0;  // seconds left, on a map with a time limit
    std::int32_t elapsed = 0;   // seconds elapsed, on a map without one
    std::int32_t par = 0;
    std::int32_t starsGot = 0;
    std::int32_t starTotal = 0;  // the map's star count
};

ScoreInput ScoreInputOf(const CPlayer& player);

// The scene's two result fields; both NoRecord until the try is scored.
struct StageResult {
    std::int32_t resultTime = NoRecord;
    std::int32_t score = NoRecord;
};

// Scores an ordinary stage into `result`; leaves it alone when the map has any boss flag.
void ComputeStageScore(const ScoreInput& in, bool anyBossFlag, StageResult& result);

// Scores a beaten boss (on time alone).
void ComputeBossScore(const ScoreInput& in, StageResult& result);

// One frame of a goal: the ordinary stage is scored in the goal's first frames (while the
// player's counter is at most 3) so the result is ready at once, and the counter runs on to
// 400. Stopping the time-stop sound that may still play is the scene's part of the frame.
void UpdateGoalResult(const ScoreInput& in, bool anyBossFlag, int& counter, StageResult& result);

// 0 below 50, 1 to 69, 2 to 84, 3 to 99, 4 at exactly 100, 5 above.
int ScoreRank(std::int32_t score);
