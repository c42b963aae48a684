#pragma once
// The accounts of what story scenes hold. A script string keeps its characters on the C++ heap,
// out of the script engine's memory, so in a program that carries the game's operator new
// (GameOperatorNew.cpp) every block a scene's run makes native code allocate through it is
// charged to the scene's account, and credited again whenever it is freed, on any thread, in a
// later frame or after the run; the engine's own memory is charged to the same account
// (ScriptMemory). A scene that comes to hold more than the bound is ended by its guard at the
// next statement. A program without the game's operator new counts only the engine's memory.
//
// Native code a script calls is mostly not written for a refusal, so an allocation is refused
// only where the script's guard knows the code asking for it to be safe against one
// (RunawayGuard::MayRefuseAllocation); elsewhere it goes on, and the run ends at the next
// statement.
// Other threads, and this one between runs, allocate as usual.

#include <cstddef>
#include <cstdint>

namespace adv {

class RunawayGuard;

class RunHeap {
public:
    // Bytes one scene may hold in all (tests lower it). The heaviest sample scene holds some
    // 25 MiB, most of it in its pictures.
    static std::size_t Bound;

    // What one scene holds; 0 is no account. Blocks charged to an account that has been closed
    // are freed without touching any other. A scene opens one account, so 32 bits never run out;
    // they leave room in a block's header (ChargedBlock) for the form that allocated it.
    using Account = std::uint32_t;
    static Account Open();
    static void Close(Account account);
    // Bytes charged to the account and not yet freed: in all, and of that by the script engine.
    static std::size_t Held(Account account);
    static std::size_t EngineHeld(Account account);
    // The most the account has held at once.
    static std::size_t Peak(Account account);
    // Bytes the scene whose run is on may still take before it holds more than the bound, in
    // all and of the script engine's memory (its budget); the largest size outside a run. Native
    // code a script calls asks before it makes something whose size the script chose.
    static std::size_t Room();
    static std::size_t EngineRoom();

    // Charges this thread's allocations to `guard`'s account (none when null); returns the
    // guard that was charged before.
    static RunawayGuard* ChargeTo(RunawayGuard* guard);

    // For the game's operator new: charges a block to the account of this thread's run and
    // returns that account (0, charging nothing, outside a run). A block past the bound is
    // refused (std::bad_alloc, charging nothing) where the guard allows it. CreditHeap gives
    // the block back. Inline, so that a block outside a run costs no call.
    static Account ChargeHeap(std::size_t bytes) { return charged_ ? ChargeRun(bytes) : 0; }
    static void CreditHeap(Account account, std::size_t bytes) {
        if (account != 0) CreditRun(account, bytes);
    }

    // For the engine's allocator: charges a block to the account of this thread's run and
    // returns that account (0, charging nothing, outside a run); Credit gives it back.
    static Account ChargeEngine(std::size_t bytes);
    static void CreditEngine(Account account, std::size_t bytes);

private:
    static Account ChargeRun(std::size_t bytes);
    static void CreditRun(Account account, std::size_t bytes);

    // The guard this thread's allocations are charged to.
    static constinit thread_local RunawayGuard* charged_;
};

}  // namespace adv
