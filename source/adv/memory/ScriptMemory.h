#pragma once
// The memory of the script engines. Every engine and its add-ons allocate through here and the
// bytes they hold are counted, in all and, for a block a scene's run allocates, in the scene's
// account; the runaway guard aborts a script once its scene's engine memory passes the budget, so
// a script that piles up objects ends its scene long before the game runs short of memory. One
// allocation larger than the whole budget (a huge array) is refused outright, which the script
// meets as an out-of-memory exception. Its blocks carry the same header as the game's operator
// new (ChargedBlock) and go back through the engine's free alone; in a sanitizer build any other
// free of one is reported.

#include <cstddef>
#include <cstdint>

namespace adv {

class ScriptMemory {
public:
    // Bytes the engine may hold for one scene (tests lower it).
    static std::size_t Budget;

    // Routes the engines' allocations through the counter; before the first engine is made.
    static void Install();
    static std::size_t InUse();
    // Bytes allocated since the program started, each block counted as at least kSmallBlock:
    // what scenes have made, for the collector's pace (read by every script statement, so inline).
    static std::uint64_t Made() { return made_; }
    static constexpr std::size_t kSmallBlock = 64;
    // Bytes mapped for the engine's large blocks, in use or kept for the next (none in a
    // sanitizer build).
    static std::size_t MappedBytes();

private:
    static void* Allocate(std::size_t size);
    static void Free(void* memory);

    static inline std::uint64_t made_ = 0;
};

}  // namespace adv
