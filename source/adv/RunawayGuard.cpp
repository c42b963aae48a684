#include "source/adv/RunawayGuard.h"

#include "source/adv/RunHeap.h"
#include "source/adv/ScriptMemory.h"

#include <angelscript.h>

#include <time.h>

namespace adv {

namespace {

// The coarse monotonic clock reads in a few nanoseconds, without a system call, so every
// statement looks at it: one slow statement (a sort of a large array, a scan of a long string)
// cannot hide a thousand more behind it. Its few milliseconds of resolution are nothing against
// the limit.
std::chrono::nanoseconds Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

RunawayGuard::Run::Run(RunawayGuard& guard, double seconds) : outer_(RunHeap::ChargeTo(&guard)) { guard.Arm(seconds); }

RunawayGuard::Run::~Run() { RunHeap::ChargeTo(outer_); }

void RunawayGuard::Arm(double seconds) {
    start_ = Now();
    limit_ = std::chrono::duration<double>(seconds);
    allocated_ = 0;
    trip_ = Trip::None;
}

void RunawayGuard::Check(AngelScript::asIScriptContext* context) {
    // The run has allocated past the bound (perhaps refused, and caught by the script).
    if (Tripped()) {
        context->Abort();
        return;
    }
    if (ScriptMemory::InUse() > ScriptMemory::Budget) return Stop(context, Trip::Memory);
    if (Now() - start_ >= limit_) Stop(context, Trip::Time);
}

bool RunawayGuard::ChargeAllocation(std::size_t bytes) {
    // Past the bound the run ends at its next statement. Until then, allocations are let
    // through within a slack of half the bound, since game code a script calls (a sprite's
    // load, a destructor) is not written for a refusal; only what would go past the slack,
    // in practice one string or array grown at once, is refused, and the engine turns that
    // refusal into a script exception.
    const std::size_t most = RunHeap::Bound + RunHeap::Bound / 2;
    const bool refused = bytes > most - allocated_;
    if (!refused) allocated_ += bytes;
    if ((refused || allocated_ > RunHeap::Bound) && !Tripped()) {
        trip_ = Trip::Allocation;
        everTripped_ = true;
    }
    return !refused;
}

void RunawayGuard::Stop(AngelScript::asIScriptContext* context, Trip trip) {
    trip_ = trip;
    everTripped_ = true;
    context->Abort();
}

}  // namespace adv
