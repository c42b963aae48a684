#pragma once
// The blocks of the game's operator new and of the script engine's allocator: each starts with
// its size and the account it is charged to, padded so that what follows keeps malloc's
// alignment, and a free reads them back to credit the account.

#include "source/adv/RunHeap.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace adv {

struct ChargedBlock {
    static constexpr std::size_t kHeader = alignof(std::max_align_t);

    std::size_t size;
    RunHeap::Account account;

    // Writes the header at the start of `block`, malloc'd for size + kHeader bytes, and returns
    // the memory after it.
    void* Stamp(void* block) const noexcept {
        std::memcpy(block, this, sizeof *this);
        return static_cast<unsigned char*>(block) + kHeader;
    }

    // Frees memory that Stamp returned; returns its header.
    static ChargedBlock Free(void* memory) noexcept {
        unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
        ChargedBlock header{};
        std::memcpy(&header, block, sizeof header);
        std::free(block);
        return header;
    }
};
static_assert(sizeof(ChargedBlock) <= ChargedBlock::kHeader);

}  // namespace adv
