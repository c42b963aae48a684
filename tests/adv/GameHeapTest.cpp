// The game's heap: the accounts that its blocks are charged to.

#include "source/adv/RunHeap.h"
#include "source/adv/RunawayGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using adv::RunawayGuard;
using adv::RunHeap;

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
