#include "source/adv/ScriptMemory.h"

#include <angelscript.h>

#include <cstdlib>
#include <cstring>

namespace adv {

// Far above what a story scene holds (its compiled script, sprites and fonts take well under one
// MiB), and low enough that no script type reaches the engine's limit of a million instances.
std::size_t ScriptMemory::Budget = std::size_t{32} << 20;

namespace {

// Each block starts with its size, padded so that what follows keeps malloc's alignment.
constexpr std::size_t kHeader = alignof(std::max_align_t);

std::size_t inUse = 0;

void* Allocate(std::size_t size) {
    // The engine cannot go on without a small block; the add-ons fail a large one gracefully.
    if (size > ScriptMemory::Budget) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    inUse += size;
    return block + kHeader;
}

void Free(void* memory) {
    if (!memory) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    inUse -= size;
    std::free(block);
}

}  // namespace

void ScriptMemory::Install() {
    static const bool installed = AngelScript::asSetGlobalMemoryFunctions(Allocate, Free) >= 0;
    (void)installed;
}

std::size_t ScriptMemory::InUse() { return inUse; }

}  // namespace adv
