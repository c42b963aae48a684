#include "source/adv/memory/ScriptMemory.h"

#include "source/adv/memory/ChargedBlock.h"
#include "source/adv/memory/LargeBlocks.h"
#include "source/adv/memory/RunHeap.h"

#include <angelscript.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace adv {

// Far above what a story scene holds (its compiled script, sprites and fonts take well under one
// MiB), and low enough that no script type reaches the engine's limit of a million instances.
std::size_t ScriptMemory::Budget = std::size_t{32} << 20;

namespace {

std::size_t inUse = 0;

// Blocks of this size and more (the engine's lists of a scene's objects as they double, a
// script's large array) are huge-page mappings of their own (LargeBlocks); a sanitizer build
// keeps every block on the heap, where the sanitizer sees it.
bool Mapped(std::size_t size) { return !ChargedBlock::kChecked && LargeBlocks::Fits(size + ChargedBlock::kHeader); }

}  // namespace

void* ScriptMemory::Allocate(std::size_t size) {
    // The engine cannot go on without a small block; the add-ons fail a large one gracefully.
    if (size > ScriptMemory::Budget) return nullptr;
    void* block = Mapped(size) ? LargeBlocks::Map(size + ChargedBlock::kHeader) : std::malloc(size + ChargedBlock::kHeader);
    if (!block) return nullptr;
    inUse += size;
    made_ += std::max(size, kSmallBlock);
    return ChargedBlock{size, RunHeap::ChargeEngine(size), ChargedBlock::Form::Engine}.Stamp(block);
}

void ScriptMemory::Free(void* memory) {
    if (!memory) return;
    const ChargedBlock header = ChargedBlock::Read(memory, ChargedBlock::Form::Engine);
    if (Mapped(header.size)) {
        LargeBlocks::Unmap(ChargedBlock::Start(memory), header.size + ChargedBlock::kHeader);
    } else {
        std::free(ChargedBlock::Start(memory));
    }
    RunHeap::CreditEngine(header.account, header.size);
    inUse -= header.size;
}

void ScriptMemory::Install() {
    static const bool installed = AngelScript::asSetGlobalMemoryFunctions(Allocate, Free) >= 0;
    (void)installed;
}

std::size_t ScriptMemory::InUse() { return inUse; }

std::size_t ScriptMemory::MappedBytes() { return LargeBlocks::MappedBytes(); }

}  // namespace adv
