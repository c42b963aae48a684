// The game's operator new and delete: each block is malloc'd behind a header that charges it to
// the account of the story scene whose run allocates it (RunHeap), and its free credits that
// account again. Linked on purpose only into the programs listed in the top CMakeLists.txt.
//
// The over-aligned forms are left to the library, which pairs them among themselves, and charge
// nothing: no type of the game's is aligned past malloc's alignment, and neither the script
// engine nor its add-ons ask for over-aligned memory.

#include "source/adv/ChargedBlock.h"
#include "source/adv/RunHeap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

using adv::ChargedBlock;
using adv::RunHeap;

// malloc's block for `size` bytes behind a header; the new handler is asked for memory while
// malloc has none.
void* Reserve(std::size_t size) {
    if (size > SIZE_MAX - ChargedBlock::kHeader) throw std::bad_alloc();
    for (;;) {
        if (void* block = std::malloc(size + ChargedBlock::kHeader)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* Allocate(std::size_t size) {
    const RunHeap::Account account = RunHeap::ChargeHeap(size);
    try {
        return ChargedBlock{size, account}.Stamp(Reserve(size));
    } catch (const std::bad_alloc&) {
        RunHeap::CreditHeap(account, size);
        throw;
    }
}

void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Free(void* memory) noexcept {
    if (!memory) return;
    const ChargedBlock header = ChargedBlock::Free(memory);
    RunHeap::CreditHeap(header.account, header.size);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
