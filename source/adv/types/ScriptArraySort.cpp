/*
 * Sorts an array's raw slots with a stable bottom-up merge sort that moves each slot as an opaque
 * block of 1, 2, 4 or 8 bytes. SortSlots picks the block size, Sort builds a MergeSort for it, and
 * Run merges runs of width 1, 2, 4 and so on, alternating between the slots and a scratch buffer
 * and asking the SlotOrder for every comparison. A failed comparison sets a flag that stops all
 * further comparisons, but the merges still copy every slot, so none is lost.
 */
#include "source/adv/types/ScriptArraySort.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace adv {

namespace {

// A slot's bytes, copied as they are: a primitive, or the pointer the array keeps for an object.
template <std::size_t N>
struct Slot {
    unsigned char bytes[N];
};

template <class SlotBytes>
class MergeSort {
public:
    explicit MergeSort(SlotOrder& order) : order_(order) {}

    // Bottom-up merging of runs that double each pass, between the slots and the scratch.
    bool Run(SlotBytes* slots, std::size_t count) {
        // Left uninitialized: in each pass every position of `to` is written before it is read,
        // and the buffer holds exactly the count * slot-size bytes that SortScratchBytes reports.
        const auto scratch = std::make_unique_for_overwrite<SlotBytes[]>(count);
        SlotBytes* from = slots;
        SlotBytes* to = scratch.get();
        // The pass in which a comparison fails still runs to its end, so `to` holds every slot
        // before the loop stops.
        for (std::size_t width = 1; width < count && !failed_; width *= 2) {
            for (std::size_t low = 0; low < count; low += 2 * width) {
                const std::size_t middle = std::min(low + width, count);
                const std::size_t high = std::min(low + 2 * width, count);
                Merge(from, low, middle, high, to);
            }
            // The buffer just merged into becomes the source of the next pass.
            std::swap(from, to);
        }
        // After an odd number of passes the result sits in the scratch buffer. With 5 slots,
        // widths 1, 2 and 4 make three passes and the result is copied back; with 3 slots, two
        // passes end in the slots and nothing is copied.
        if (from != slots) std::memcpy(slots, from, count * sizeof(SlotBytes));
        return !failed_;
    }

private:
    // Once a comparison has failed the runs are only joined.
    void Merge(const SlotBytes* from, std::size_t low, std::size_t middle, std::size_t high, SlotBytes* to) {
        std::size_t left = low;
        std::size_t right = middle;
        std::size_t out = low;
        while (left < middle && right < high && !failed_) {
            // The right-hand slot is taken only when it strictly goes before the left one, so
            // equal elements keep their original order.
            const Order found = order_.Compare(&from[right], &from[left]);
            if (found == Order::Failed) {
                failed_ = true;
            } else if (found == Order::Before) {
                to[out++] = from[right++];
            } else {
                to[out++] = from[left++];
            }
        }
        while (left < middle) to[out++] = from[left++];
        while (right < high) to[out++] = from[right++];
    }

    SlotOrder& order_;
    bool failed_ = false;
};

template <std::size_t N>
bool Sort(void* slots, std::size_t count, SlotOrder& order) {
    return MergeSort<Slot<N>>(order).Run(static_cast<Slot<N>*>(slots), count);
}

}  // namespace

std::size_t SortScratchBytes(std::size_t count, std::size_t slotSize) { return count * slotSize; }

bool SortSlots(void* slots, std::size_t count, std::size_t slotSize, SlotOrder& order) {
    // Fewer than two slots need no comparison and no scratch buffer.
    if (count < 2) return true;
    switch (slotSize) {
    case 1:
        return Sort<1>(slots, count, order);
    case 2:
        return Sort<2>(slots, count, order);
    case 4:
        return Sort<4>(slots, count, order);
    default:
        // Any slot size other than 1, 2 or 4 is moved as 8 bytes.
        return Sort<8>(slots, count, order);
    }
}

}  // namespace adv
