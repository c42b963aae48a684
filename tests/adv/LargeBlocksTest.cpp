// The large blocks' mappings over a long session: the ones kept for reuse stay few, and a
// mapping let go is unmapped whole, so the address space does not grow with the session.

#include "source/adv/memory/LargeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using adv::LargeBlocks;

constexpr std::size_t kMiB = std::size_t{1} << 20;

struct Range {
    std::uintptr_t start;
    std::uintptr_t end;
};

// This process's mappings, from the kernel's list.
std::vector<Range> Mappings() {
    std::vector<Range> ranges;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        unsigned long long start = 0;
        unsigned long long end = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &start, &end) == 2) ranges.push_back({start, end});
    }
    return ranges;
}

std::size_t AddressSpaceBytes() {
    std::size_t bytes = 0;
    for (const Range& r : Mappings()) bytes += r.end - r.start;
    return bytes;
}

// Bytes of the address space that `blocks` took, over and over, that some mapping still covers.
std::size_t StillMapped(std::vector<Range> blocks) {
    std::sort(blocks.begin(), blocks.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    std::vector<Range> taken;
    for (const Range& block : blocks) {
        if (!taken.empty() && block.start <= taken.back().end) {
            taken.back().end = std::max(taken.back().end, block.end);
        } else {
            taken.push_back(block);
        }
    }
    const std::vector<Range> mappings = Mappings();
    std::size_t bytes = 0;
    for (const Range& block : taken) {
        for (const Range& m : mappings) {
            const std::uintptr_t from = std::max(block.start, m.start);
            const std::uintptr_t to = std::min(block.end, m.end);
            if (from < to) bytes += to - from;
        }
    }
    return bytes;
}

TEST(LargeBlocksTest, ALongSessionOfVariedBlocksKeepsFewMappingsAndUnmapsTheRestWhole) {
    // Sizes over six classes, from just past a huge page to 40 MiB, a few held at once: each
    // freed block is kept, or makes room for itself by letting older ones go, or is too large to
    // keep.
    const std::size_t sizes[] = {2 * kMiB + 1, 3 * kMiB,  5 * kMiB + 4096, 9 * kMiB,
                                 24 * kMiB,    4 * kMiB,  12 * kMiB,       40 * kMiB};
    const std::size_t before = AddressSpaceBytes();
    std::deque<std::pair<void*, std::size_t>> held;
    std::vector<Range> made;
    for (std::size_t round = 0; round < 400; ++round) {
        const std::size_t bytes = sizes[(round * 3 + round / 7) % std::size(sizes)];
        auto* block = static_cast<unsigned char*>(LargeBlocks::Map(bytes));
        ASSERT_NE(block, nullptr) << round;
        block[0] = 1;
        block[bytes - 1] = 1;
        held.emplace_back(block, bytes);
        const auto start = reinterpret_cast<std::uintptr_t>(block);
        made.push_back({start, start + std::bit_ceil(bytes)});
        if (held.size() > 3) {
            LargeBlocks::Unmap(held.front().first, held.front().second);
            held.pop_front();
        }
    }
    std::size_t heldBytes = 0;
    for (const auto& [block, bytes] : held) heldBytes += std::bit_ceil(bytes);
    // What is kept beside the blocks in use: at most 32 MiB.
    EXPECT_LE(LargeBlocks::MappedBytes(), heldBytes + 32 * kMiB);
    // The session went through some 4 GiB of blocks; the address space holds the last few (and
    // room for what else the program maps meanwhile).
    const std::size_t after = AddressSpaceBytes();
    EXPECT_LT(after - std::min(before, after), heldBytes + 128 * kMiB);
    for (const auto& [block, bytes] : held) LargeBlocks::Unmap(block, bytes);
    // Of all the address space the session's blocks took, only the mappings kept for reuse are
    // left (and what else may have been mapped there since).
    EXPECT_LE(StillMapped(made), 64 * kMiB);
}

}  // namespace
