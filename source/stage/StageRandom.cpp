/*
 * Sends every stage random number through a replaceable function pointer, which starts out as the
 * C library's rand.
 */
#include "source/stage/StageRandom.h"

#include <cstdlib>

namespace {
int LibraryRandom() { return std::rand(); }
StageRandomFunction source = LibraryRandom;
}  // namespace

int StageRandom() { return source(); }

// A null argument falls back to rand, so source is never left null.
void ReplaceStageRandom(StageRandomFunction function) { source = function ? function : LibraryRandom; }
