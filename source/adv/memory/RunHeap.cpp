/*
 * Keeps each scene's byte counts in a fixed ring of 64 slots, picked by account modulo 64; a slot
 * also stores which account owns it, so a charge or credit for a closed or reused account changes
 * nothing. Open claims the next account's slot and zeroes it; Close only clears the owner. The
 * thread-local guard pointer chooses the account that the game's operator new and the engine's
 * allocator charge. ChargeRun may refuse before charging, while ChargeEngine always charges and
 * only alerts the guard.
 */
#include "source/adv/memory/RunHeap.h"

#include "source/adv/runaway/RunawayGuard.h"
#include "source/adv/memory/ScriptMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

namespace adv {

// 256 MiB by default.
std::size_t RunHeap::Bound = std::size_t{256} << 20;
constinit thread_local RunawayGuard* RunHeap::charged_ = nullptr;

namespace {

// Far more accounts than scenes ever live at once: an account's slot is taken again only after
// dozens of later scenes, so a late free of a closed account's block never lands on a live one.
constexpr std::size_t kSlots = 64;

struct Slot {
    // The account that owns this slot; 0 while no live account does.
    std::atomic<RunHeap::Account> account{0};
    std::atomic<std::size_t> held{0};
    std::atomic<std::size_t> engine{0};
    std::atomic<std::size_t> peak{0};
};

Slot slots[kSlots];
std::atomic<RunHeap::Account> lastAccount{0};

// The slot of a live account; null for 0 or a closed account.
Slot* Live(RunHeap::Account account) {
    if (account == 0) return nullptr;
    // Account 65 shares slot 1 with account 1; comparing the stored owner tells them apart.
    Slot& slot = slots[account % kSlots];
    return slot.account.load(std::memory_order_acquire) == account ? &slot : nullptr;
}

void Add(RunHeap::Account account, std::size_t bytes, bool engine) {
    if (Slot* slot = Live(account)) {
        // fetch_add returns the old total, so bytes is added to get the new one.
        const std::size_t held = slot->held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        // Only the scene's own runs charge it, on one thread.
        if (held > slot->peak.load(std::memory_order_relaxed)) slot->peak.store(held, std::memory_order_relaxed);
        if (engine) slot->engine.fetch_add(bytes, std::memory_order_relaxed);
    }
}

void Subtract(RunHeap::Account account, std::size_t bytes, bool engine) {
    if (Slot* slot = Live(account)) {
        slot->held.fetch_sub(bytes, std::memory_order_relaxed);
        if (engine) slot->engine.fetch_sub(bytes, std::memory_order_relaxed);
    }
}

}  // namespace

RunHeap::Account RunHeap::Open() {
    // Numbering starts at 1, so 0 keeps meaning no account.
    const Account account = lastAccount.fetch_add(1, std::memory_order_relaxed) + 1;
    Slot& slot = slots[account % kSlots];
    slot.held.store(0, std::memory_order_relaxed);
    slot.engine.store(0, std::memory_order_relaxed);
    slot.peak.store(0, std::memory_order_relaxed);
    // Stored last, with release, so that Live's acquire load that sees the account also sees the
    // zeroed counters.
    slot.account.store(account, std::memory_order_release);
    return account;
}

void RunHeap::Close(Account account) {
    if (Slot* slot = Live(account)) slot->account.store(0, std::memory_order_release);
}

std::size_t RunHeap::Held(Account account) {
    const Slot* slot = Live(account);
    return slot ? slot->held.load(std::memory_order_relaxed) : 0;
}

std::size_t RunHeap::Peak(Account account) {
    const Slot* slot = Live(account);
    return slot ? slot->peak.load(std::memory_order_relaxed) : 0;
}

std::size_t RunHeap::EngineHeld(Account account) {
    const Slot* slot = Live(account);
    return slot ? slot->engine.load(std::memory_order_relaxed) : 0;
}

std::size_t RunHeap::Room() {
    if (!charged_) return SIZE_MAX;
    const std::size_t held = Held(charged_->HeapAccount());
    // Held can pass Bound (ChargeEngine never refuses), so the room clamps to 0 instead of
    // wrapping.
    return held < Bound ? Bound - held : 0;
}

std::size_t RunHeap::EngineRoom() {
    if (!charged_) return SIZE_MAX;
    const std::size_t held = EngineHeld(charged_->HeapAccount());
    // Budget 32 MiB, engine holding 30 MiB, total room 1 MiB: the result is 1 MiB.
    return std::min(held < ScriptMemory::Budget ? ScriptMemory::Budget - held : 0, Room());
}

RunawayGuard* RunHeap::ChargeTo(RunawayGuard* guard) {
    RunawayGuard* const before = charged_;
    charged_ = guard;
    return before;
}

RunHeap::Account RunHeap::ChargeRun(std::size_t bytes) {
    // Reached only through ChargeHeap, which checks that charged_ is set.
    const Account account = charged_->HeapAccount();
    // Testing bytes > Bound first keeps Bound - bytes from wrapping, and Held + bytes is never
    // formed, so it cannot overflow.
    if (bytes > Bound || Held(account) > Bound - bytes) {
        charged_->HeldPastBound();
        // Where refusal is not allowed, the block is charged anyway and the guard ends the run at
        // its next statement.
        if (RunawayGuard::MayRefuseAllocation()) throw std::bad_alloc();
    }
    Add(account, bytes, false);
    return account;
}

void RunHeap::CreditRun(Account account, std::size_t bytes) { Subtract(account, bytes, false); }

RunHeap::Account RunHeap::ChargeEngine(std::size_t bytes) {
    if (!charged_) return 0;
    const Account account = charged_->HeapAccount();
    Add(account, bytes, true);
    // Charged before the checks, so the totals compared include this block.
    if (Held(account) > Bound) {
        charged_->HeldPastBound();
    } else if (EngineHeld(account) > ScriptMemory::Budget) {
        charged_->MayBePastBound();
    }
    return account;
}

void RunHeap::CreditEngine(Account account, std::size_t bytes) { Subtract(account, bytes, true); }

}  // namespace adv
