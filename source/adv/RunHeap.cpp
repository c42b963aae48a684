/*
 * Replaces the global operator new and delete with malloc and free, charging each allocation made
 * on a thread to the RunawayGuard that ChargeTo last installed there. A refused charge fails the
 * allocation just as exhausted memory does.
 */
#include "source/adv/RunHeap.h"

#include "source/adv/RunawayGuard.h"

#include <cstdlib>
#include <new>

namespace adv {

std::size_t RunHeap::Bound = std::size_t{256} << 20;

namespace {

// Per thread, so each thread charges its own guard; null charges nothing.
thread_local RunawayGuard* charged = nullptr;

void* Allocate(std::size_t size) {
    // The charge uses the size as asked, so a zero-byte request is charged 0.
    if (charged && !charged->ChargeAllocation(size)) throw std::bad_alloc();
    // Asking malloc for one byte gives a zero-size request its own pointer.
    if (size == 0) size = 1;
    for (;;) {
        if (void* block = std::malloc(size)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// Returns the guard it replaces, so a caller can restore it and nest charges.
RunawayGuard* RunHeap::ChargeTo(RunawayGuard* guard) {
    RunawayGuard* const before = charged;
    charged = guard;
    return before;
}

}  // namespace adv

// Every form that allocates through malloc frees through free; the over-aligned forms are left
// to the library, which pairs them among themselves.
void* operator new(std::size_t size) { return adv::Allocate(size); }
void* operator new[](std::size_t size) { return adv::Allocate(size); }
// The nothrow forms turn a refused charge or exhausted memory into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return adv::AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return adv::AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
