#include "PixelMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kit {
namespace {

// Huge pages where the system allows them for the 2 MiB-aligned middle of a new buffer, then
// every whole page of it faulted in by one call. Both are only advice, refused by older
// kernels; pages already in place (a reused block) are left as they are.
void Prefault(void* memory, std::size_t bytes) {
#if defined(__linux__)
    const auto start = reinterpret_cast<std::uintptr_t>(memory);
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const std::uintptr_t hugeBegin = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t hugeEnd = (start + bytes) & ~(kHuge - 1);
    if (hugeEnd > hugeBegin) madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
#else
    (void)memory;
    (void)bytes;
#endif
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
    void* memory = ::operator new(bytes);
    if (bytes >= kPrefaultedPixelBytes) Prefault(memory, bytes);
    return memory;
}

void FreePixelMemory(void* memory) noexcept { ::operator delete(memory); }

}  // namespace kit
