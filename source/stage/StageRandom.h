#pragma once
// The one source of random numbers for stage code. By default it is the C library's rand, so
// it follows the seed the game gives srand at start-up; tests replace it to pin a sequence.

using StageRandomFunction = int (*)();

// A number from 0 to RAND_MAX (or whatever the replacement returns).
int StageRandom();
// Replaces the source; null restores the C library's rand.
void ReplaceStageRandom(StageRandomFunction function);
