#pragma once
// Memory for pixel buffers (textures, decoded pictures, the frame). The pages of a large buffer
// are faulted in by one call, not one trap at a time, which is most of what loading a stage's
// sheets would otherwise cost; and a buffer that is resized is left unfilled, since every
// loader writes each of its pixels. The memory itself comes from operator new, so a script's
// run is charged for the pictures it makes, as for any other allocation.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kit {

// Buffers of at least this many bytes are faulted in whole when they are allocated.
inline constexpr std::size_t kPrefaultedPixelBytes = std::size_t{256} << 10;

// Throws std::bad_alloc when the memory cannot be had.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory) noexcept;

template <class T>
struct PixelAllocator {
    using value_type = T;

    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(n * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t) noexcept { FreePixelMemory(memory); }

    // resize() default-initialises: the new pixels are left for their loader to write.
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
    }

    template <class U>
    bool operator==(const PixelAllocator<U>&) const noexcept {
        return true;
    }
};

// ARGB words, rows top to bottom.
using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

}  // namespace kit
