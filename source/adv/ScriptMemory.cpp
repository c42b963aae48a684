#include "source/adv/ScriptMemory.h"

#include "source/adv/ChargedBlock.h"
#include "source/adv/RunHeap.h"

#include <angelscript.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace adv {

// Far above what a story scene holds (its compiled script, sprites and fonts take well under one
// MiB), and low enough that no script type reaches the engine's limit of a million instances.
std::size_t ScriptMemory::Budget = std::size_t{32} << 20;

namespace {

std::size_t inUse = 0;
std::uint64_t allocations = 0;

// Blocks of this size and more (the engine's lists of a scene's objects as they double, a
// script's large array) are mapped on their own, aligned to and advised as huge pages: a list
// of a few hundred thousand objects grown in a frame then takes a handful of page faults instead
// of thousands, which on a virtual machine cost over ten microseconds each. A sanitizer build
// keeps them on the heap, where the sanitizer sees them.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

bool Mapped(std::size_t size) { return !ChargedBlock::kChecked && size >= kHugePage; }

std::size_t MappedLength(std::size_t size) {
    return (size + ChargedBlock::kHeader + kHugePage - 1) / kHugePage * kHugePage;
}

void* MapBlock(std::size_t length) {
    // One huge page more than asked for, so that an aligned run of `length` lies inside.
    void* region = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(region);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    const std::uintptr_t end = start + length + kHugePage;
    if (aligned > start) ::munmap(region, aligned - start);
    if (end > aligned + length) ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    void* block = reinterpret_cast<void*>(aligned);
    // Where huge pages are off, the block keeps small ones.
    ::madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void* Allocate(std::size_t size) {
    // The engine cannot go on without a small block; the add-ons fail a large one gracefully.
    if (size > ScriptMemory::Budget) return nullptr;
    void* block = Mapped(size) ? MapBlock(MappedLength(size)) : std::malloc(size + ChargedBlock::kHeader);
    if (!block) return nullptr;
    inUse += size;
    ++allocations;
    return ChargedBlock{size, RunHeap::ChargeEngine(size), ChargedBlock::Form::Engine}.Stamp(block);
}

void Free(void* memory) {
    if (!memory) return;
    const ChargedBlock header = ChargedBlock::Read(memory, ChargedBlock::Form::Engine);
    if (Mapped(header.size)) {
        ::munmap(ChargedBlock::Start(memory), MappedLength(header.size));
    } else {
        std::free(ChargedBlock::Start(memory));
    }
    RunHeap::CreditEngine(header.account, header.size);
    inUse -= header.size;
}

}  // namespace

void ScriptMemory::Install() {
    static const bool installed = AngelScript::asSetGlobalMemoryFunctions(Allocate, Free) >= 0;
    (void)installed;
}

std::size_t ScriptMemory::InUse() { return inUse; }

std::uint64_t ScriptMemory::Allocations() { return allocations; }

}  // namespace adv
