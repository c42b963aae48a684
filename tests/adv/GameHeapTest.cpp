// The game's heap: the accounts that its blocks are charged to, and in a sanitizer build the
// checks that the sanitizer's own heap would make, which its block headers hide from it.

#include "source/adv/memory/ChargedBlock.h"
#include "source/adv/memory/RunHeap.h"
#include "source/adv/runaway/RunawayGuard.h"
#include "source/adv/memory/ScriptMemory.h"

#include <angelscript.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using adv::ChargedBlock;
using adv::RunawayGuard;
using adv::RunHeap;

// The allocations and frees of the game's heap, called by name through pointers, so that the
// compiler cannot leave a pair out.
void* New(std::size_t size) { return ::operator new(size); }
void* NewArray(std::size_t size) { return ::operator new[](size); }
void Delete(void* block) { ::operator delete(block); }
void DeleteArray(void* block) { ::operator delete[](block); }

class GameHeapDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ChargedBlock::kChecked) GTEST_SKIP() << "the game's heap checks its blocks in a sanitizer build only";
        // The child re-runs the program to the death: a fork would copy only this thread.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        adv::ScriptMemory::Install();
    }
};

// A block freed by another form than the one that allocated it; a plain malloc heap would free
// it as any other.
TEST_F(GameHeapDeathTest, AFreeOfAnotherFormThanTheAllocationIsReported) {
    const struct {
        void* (*allocate)(std::size_t);
        void (*free)(void*);
        const char* report;
    } cases[] = {
        {NewArray, Delete, "a block of operator new\\[\\] freed by operator delete at 0x[0-9a-f]+"},
        {New, DeleteArray, "a block of operator new freed by operator delete\\[\\] at 0x[0-9a-f]+"},
        {AngelScript::asAllocMem, Delete,
         "a block of the script engine's allocator freed by operator delete at 0x[0-9a-f]+"},
        {New, AngelScript::asFreeMem, "a block of operator new freed by the script engine's free at 0x[0-9a-f]+"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(
            {
                void* const volatile block = c.allocate(10);
                c.free(block);
            },
            c.report);
    }
}

// A write into a block's header, just before what its allocation handed out, is reported where
// it is made.
TEST_F(GameHeapDeathTest, AWriteJustBeforeABlockIsReported) {
    for (void* (*allocate)(std::size_t) : {New, AngelScript::asAllocMem}) {
        for (const std::ptrdiff_t before : {std::ptrdiff_t{1}, std::ptrdiff_t{ChargedBlock::kHeader}}) {
            EXPECT_DEATH(
                {
                    auto* const volatile block = static_cast<volatile unsigned char*>(allocate(10));
                    block[-before] = 0;
                },
                "AddressSanitizer: use-after-poison");
        }
    }
}

// Accounts share a few slots, each taken again by a later scene: a scene that ended holding
// memory (a block of the heap and some of the engine's) leaves nothing to the scene that takes
// its slot, and a late free of its block touches no scene open now. The blocks are allocated and
// freed by name, so that the compiler cannot leave them out.
TEST(GameHeap, AnAccountInAReusedSlotStartsFromNothing) {
    constexpr int kScenes = 200;  // more than three times the 64 slots
    std::vector<void*> left;
    left.reserve(kScenes);
    std::vector<int> startedHolding;
    for (int i = 0; i < kScenes; ++i) {
        RunawayGuard scene;
        if (RunHeap::Held(scene.HeapAccount()) != 0 || RunHeap::EngineHeld(scene.HeapAccount()) != 0) {
            startedHolding.push_back(i);
        }
        const RunawayGuard::Run run(scene, 60.0);
        left.push_back(::operator new(1000));
        RunHeap::ChargeEngine(500);
    }
    EXPECT_EQ(startedHolding, std::vector<int>{});
    RunawayGuard last;
    void* own = nullptr;
    {
        const RunawayGuard::Run run(last, 60.0);
        own = ::operator new(100);
    }
    EXPECT_EQ(RunHeap::Held(last.HeapAccount()), 100u);
    for (void* block : left) ::operator delete(block);
    EXPECT_EQ(RunHeap::Held(last.HeapAccount()), 100u);
    EXPECT_EQ(RunHeap::EngineHeld(last.HeapAccount()), 0u);
    ::operator delete(own);
    EXPECT_EQ(RunHeap::Held(last.HeapAccount()), 0u);
}

}  // namespace
