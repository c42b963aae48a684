#pragma once
// The game's own operator new and delete. A script string keeps its characters on the C++ heap,
// out of the script engines' counted memory, so whatever a running script makes native code
// allocate is charged to its run instead: a run that allocates past the bound is ended by its
// guard at its next statement, as a memory runaway, and an allocation past half as much again
// throws std::bad_alloc, which the engine turns into a script exception. Other threads, and
// this one between runs, allocate as usual.

#include <cstddef>

namespace adv {

class RunawayGuard;

class RunHeap {
public:
    // Bytes one run may allocate in all (tests lower it). A scene's first frame, which loads
    // its pictures, allocates the most: some 25 MiB in the sample scenes.
    static std::size_t Bound;

    // Charges this thread's allocations to `guard` (none when null); returns the guard that
    // was charged before.
    static RunawayGuard* ChargeTo(RunawayGuard* guard);
};

}  // namespace adv
