#pragma once
// The blocks of the game's operator new and of the script engine's allocator: each starts with a
// header, its size, the account it is charged to and the form that allocated it, padded so that
// what follows keeps malloc's alignment, and a free reads it back to credit the account.
//
// The header hides each block's start from the sanitizer's own heap, so in a sanitizer build the
// blocks are checked here instead: the header is poisoned, so that a write into it is reported
// where it is made, and a block freed by another form than the one that allocated it (delete of
// new[]'s memory, of the engine's, or the engine's free of operator new's) is reported and ends
// the program. Elsewhere a free checks nothing, as a plain malloc heap does not.

#include "source/adv/memory/RunHeap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SORNEL_CHECKED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORNEL_CHECKED_HEAP 1
#endif
#endif

#ifdef SORNEL_CHECKED_HEAP
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <iterator>
#endif

namespace adv {

struct ChargedBlock {
    static constexpr std::size_t kHeader = alignof(std::max_align_t);
#ifdef SORNEL_CHECKED_HEAP
    static constexpr bool kChecked = true;
#else
    static constexpr bool kChecked = false;
#endif

    // What allocated a block, and so the only free that may take it back.
    enum class Form : std::uint32_t { New, NewArray, Engine };

    std::size_t size;
    RunHeap::Account account;
    Form form;

    // Writes the header at the start of `block`, malloc'd for size + kHeader bytes, and returns
    // the memory after it.
    void* Stamp(void* block) const noexcept {
        std::memcpy(block, this, sizeof *this);
#ifdef SORNEL_CHECKED_HEAP
        ASAN_POISON_MEMORY_REGION(block, kHeader);
#endif
        return static_cast<unsigned char*>(block) + kHeader;
    }

    // The block that Stamp wrote the header of `memory` on.
    static void* Start(void* memory) noexcept { return static_cast<unsigned char*>(memory) - kHeader; }

    // Reads back the header of memory that Stamp returned, as the free of `form` takes it.
    static ChargedBlock Read(void* memory, [[maybe_unused]] Form form) noexcept {
        void* block = Start(memory);
#ifdef SORNEL_CHECKED_HEAP
        ASAN_UNPOISON_MEMORY_REGION(block, kHeader);
#endif
        ChargedBlock header{};
        std::memcpy(&header, block, sizeof header);
#ifdef SORNEL_CHECKED_HEAP
        if (header.form != form) Mismatch(memory, header.form, form);
#endif
        return header;
    }

    // Frees memory that Stamp returned on a malloc'd block, as the free of `form`; returns its
    // header.
    static ChargedBlock Free(void* memory, Form form) noexcept {
        const ChargedBlock header = Read(memory, form);
        std::free(Start(memory));
        return header;
    }

#ifdef SORNEL_CHECKED_HEAP
private:
    [[noreturn]] static void Mismatch(const void* memory, Form allocated, Form freed) noexcept {
        static constexpr const char* kAllocators[] = {"operator new", "operator new[]",
                                                      "the script engine's allocator"};
        static constexpr const char* kFrees[] = {"operator delete", "operator delete[]", "the script engine's free"};
        const auto made = static_cast<std::size_t>(allocated);
        std::fprintf(stderr, "the game's heap: mismatched free: a block of %s freed by %s at %p\n",
                     made < std::size(kAllocators) ? kAllocators[made] : "none of the game's allocators",
                     kFrees[static_cast<std::size_t>(freed)], memory);
        __sanitizer_print_stack_trace();
        std::abort();
    }
#endif
};
static_assert(sizeof(ChargedBlock) <= ChargedBlock::kHeader);

}  // namespace adv
