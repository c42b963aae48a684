#include "source/adv/memory/LargeBlocks.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>

namespace adv {

namespace {

constexpr std::size_t kKeptMappings = 8;
constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;

// The mapping's length: the size class of the block.
std::size_t MappedLength(std::size_t bytes) { return std::bit_ceil(bytes); }

struct KeptMapping {
    void* start;
    std::size_t length;
};
KeptMapping kept[kKeptMappings];
std::size_t keptCount = 0;
std::size_t keptBytes = 0;
std::size_t mappedBytes = 0;

void* MapFresh(std::size_t length) {
    constexpr std::size_t kHugePage = LargeBlocks::kHugePage;
    // One huge page more than asked for, so that an aligned run of `length` lies inside.
    void* region = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = start + length + kHugePage;
    if (aligned > start) ::munmap(region, aligned - start);
    if (end > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    mappedBytes += length;
    return reinterpret_cast<void*>(aligned);
}

void DropOldestKept() {
    ::munmap(kept[0].start, kept[0].length);
    mappedBytes -= kept[0].length;
    keptBytes -= kept[0].length;
    for (std::size_t i = 1; i < keptCount; ++i) kept[i - 1] = kept[i];
    --keptCount;
}

}  // namespace

void* LargeBlocks::Map(std::size_t bytes) {
    const std::size_t length = MappedLength(bytes);
    void* start = nullptr;
    for (std::size_t i = 0; i < keptCount; ++i) {
        if (kept[i].length != length) continue;
        start = kept[i].start;
        keptBytes -= length;
        kept[i] = kept[--keptCount];
        break;
    }
    if (!start) start = MapFresh(length);
    // Only the huge pages the block fills: the rest of its class is never touched.
    const std::size_t filled = bytes / kHugePage * kHugePage;
    if (start && filled > 0) ::madvise(start, filled, MADV_HUGEPAGE);
    return start;
}

void LargeBlocks::Unmap(void* block, std::size_t bytes) {
    const std::size_t length = MappedLength(bytes);
    // The mapping stays, its pages with it, for the next block of its class.
    if (length > kMaxKeptBytes) {
        ::munmap(block, length);
        mappedBytes -= length;
        return;
    }
    // The oldest kept mappings go first, past the count or the bytes kept.
    while (keptCount == kKeptMappings || keptBytes + length > kMaxKeptBytes) DropOldestKept();
    kept[keptCount++] = {block, length};
    keptBytes += length;
}

std::size_t LargeBlocks::MappedBytes() { return mappedBytes; }

}  // namespace adv
