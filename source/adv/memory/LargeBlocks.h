#pragma once
// Large blocks of memory for the story scenes' script engine and its collector: each a mapping of
// its own, aligned to huge pages and advised as such over the whole huge pages it fills, so that a
// list of a few hundred thousand objects grown in a frame takes a handful of page faults instead
// of thousands (on a virtual machine each costs over ten microseconds). A freed mapping is kept
// for the next block of its size class (powers of two), up to a few, so that a large block made
// every frame costs no faults, huge pages or not. One thread, the game's, uses them.

#include <cstddef>
#include <new>

namespace adv {

class LargeBlocks {
public:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    // Whether a block of this many bytes is one.
    static bool Fits(std::size_t bytes) { return bytes >= kHugePage; }
    // A block of at least `bytes`; null when none can be mapped.
    static void* Map(std::size_t bytes);
    // Gives back a block Map made for `bytes`.
    static void Unmap(void* block, std::size_t bytes);
    // Bytes mapped, in use or kept for the next block.
    static std::size_t MappedBytes();
};

// For containers of the collector's own: large buffers are huge-page blocks, others the heap's.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U>
    explicit LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (!LargeBlocks::Fits(bytes)) return static_cast<T*>(::operator new(bytes));
        void* block = LargeBlocks::Map(bytes);
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (LargeBlocks::Fits(bytes)) {
            LargeBlocks::Unmap(block, bytes);
        } else {
            ::operator delete(block);
        }
    }
    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const {
        return true;
    }
};

}  // namespace adv
