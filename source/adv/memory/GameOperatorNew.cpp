// The game's operator new and delete: each block is malloc'd behind a header that charges it to
// the account of the story scene whose run allocates it (RunHeap), and its free credits that
// account again. The header also says whether new or new[] made the block, for a sanitizer build
// to check its delete (ChargedBlock). Linked on purpose only into the programs listed in the top
// CMakeLists.txt.
//
// The over-aligned forms are left to the library, which pairs them among themselves, and charge
// nothing: no type of the game's is aligned past malloc's alignment, and neither the script
// engine nor its add-ons ask for over-aligned memory.

#include "source/adv/memory/ChargedBlock.h"
#include "source/adv/memory/RunHeap.h"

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

void* Allocate(std::size_t size, ChargedBlock::Form form) {
    const RunHeap::Account account = RunHeap::ChargeHeap(size);
    try {
        return ChargedBlock{size, account, form}.Stamp(Reserve(size));
    } catch (const std::bad_alloc&) {
        RunHeap::CreditHeap(account, size);
        throw;
    }
}

void* AllocateOrNull(std::size_t size, ChargedBlock::Form form) noexcept {
    try {
        return Allocate(size, form);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Free(void* memory, ChargedBlock::Form form) noexcept {
    if (!memory) return;
    const ChargedBlock header = ChargedBlock::Free(memory, form);
    RunHeap::CreditHeap(header.account, header.size);
}

}  // namespace

using Form = adv::ChargedBlock::Form;

void* operator new(std::size_t size) { return Allocate(size, Form::New); }
void* operator new[](std::size_t size) { return Allocate(size, Form::NewArray); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, Form::New); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size, Form::NewArray); }
void operator delete(void* block) noexcept { Free(block, Form::New); }
void operator delete[](void* block) noexcept { Free(block, Form::NewArray); }
void operator delete(void* block, std::size_t) noexcept { Free(block, Form::New); }
void operator delete[](void* block, std::size_t) noexcept { Free(block, Form::NewArray); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block, Form::New); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block, Form::NewArray); }
