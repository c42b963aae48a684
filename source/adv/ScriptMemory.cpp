#include "source/adv/ScriptMemory.h"

#include "source/adv/RunHeap.h"

#include <angelscript.h>

#include <cstdlib>
#include <cstring>

namespace adv {

// Far above what a story scene holds (its compiled script, sprites and fonts take well under one
// MiB), and low enough that no script type reaches the engine's limit of a million instances.
std::size_t ScriptMemory::Budget = std::size_t{32} << 20;

namespace {

// Each block starts with its size and the account of the scene it is charged to, padded so that
// what follows keeps malloc's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);
struct Header {
    std::size_t size;
    RunHeap::Account account;
};
static_assert(sizeof(Header) <= kHeader);

std::size_t inUse = 0;

void* Allocate(std::size_t size) {
    // The engine cannot go on without a small block; the add-ons fail a large one gracefully.
    if (size > ScriptMemory::Budget) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    const Header header{size, RunHeap::ChargeEngine(size)};
    std::memcpy(block, &header, sizeof header);
    inUse += size;
    return block + kHeader;
}

void Free(void* memory) {
    if (!memory) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    Header header{};
    std::memcpy(&header, block, sizeof header);
    RunHeap::CreditEngine(header.account, header.size);
    inUse -= header.size;
    std::free(block);
}

}  // namespace

void ScriptMemory::Install() {
    static const bool installed = AngelScript::asSetGlobalMemoryFunctions(Allocate, Free) >= 0;
    (void)installed;
}

std::size_t ScriptMemory::InUse() { return inUse; }

}  // namespace adv
