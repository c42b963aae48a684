#pragma once
// The order of a script array's elements by merging: n log n comparisons whatever the elements
// and whatever the comparison answers (a script's comparison may be inconsistent), stable, and
// every element kept when a comparison fails half way.

#include <cstddef>

namespace adv {

// What a comparison of two elements found.
enum class Order { Before, NotBefore, Failed };

class SlotOrder {
public:
    // Whether the element in the later slot goes before the one in the earlier slot.
    virtual Order Compare(const void* later, const void* earlier) = 0;

protected:
    ~SlotOrder() = default;
};

// Bytes SortSlots takes beside the slots.
std::size_t SortScratchBytes(std::size_t count, std::size_t slotSize);

// Sorts `count` slots of `slotSize` bytes (1, 2, 4 or 8: a primitive, or the pointer the array
// keeps for an object) in place. After a comparison has failed no more are made, and the slots
// are left in some order, none lost. False when it failed.
bool SortSlots(void* slots, std::size_t count, std::size_t slotSize, SlotOrder& order);

}  // namespace adv
