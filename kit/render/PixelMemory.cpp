#include "PixelMemory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kit {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapped = false;
#else
constexpr bool kMapped = true;
#endif
#else
constexpr bool kMapped = true;
#endif

bool IsMapped(std::size_t bytes) {
#if defined(__linux__)
    return kMapped && bytes >= kMappedPixelBytes;
#else
    (void)bytes;
    return false;
#endif
}

#if defined(__linux__)
// Huge pages where the system allows them for the 2 MiB-aligned middle of the buffer, then
// every page faulted in by one call; both are only advice, refused on older kernels.
void Prefault(void* memory, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(memory) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    madvise(memory, bytes, MADV_POPULATE_WRITE);
#endif
}
#endif

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
#if defined(__linux__)
    if (IsMapped(bytes)) {
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return nullptr;
        Prefault(memory, bytes);
        return memory;
    }
#endif
    return ::operator new(bytes, std::nothrow);
}

void FreePixelMemory(void* memory, std::size_t bytes) {
    if (!memory) return;
    if (bytes == 0) bytes = 1;
#if defined(__linux__)
    if (IsMapped(bytes)) {
        munmap(memory, bytes);
        return;
    }
#endif
    ::operator delete(memory);
}

}  // namespace kit
